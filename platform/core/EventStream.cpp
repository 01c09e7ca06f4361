/*
 * Keeps one process-wide list of listeners and calls them in subscription order for each emitted
 * event.
 */
#include "platform/core/EventStream.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Subscription {
  int token;
  EventListener listener;
};

std::vector<Subscription>& Subscriptions() {
  static std::vector<Subscription> subscriptions;
  return subscriptions;
}

int next_token = 1;

}  // namespace

int EventStream::Subscribe(EventListener listener) {
  Subscriptions().push_back({next_token, std::move(listener)});
  // Tokens start at 1 and count up, so removing a listener does not free its token for another.
  return next_token++;
}

void EventStream::Unsubscribe(int token) {
  std::erase_if(Subscriptions(), [token](const Subscription& s) { return s.token == token; });
}

bool EventStream::HasListeners() { return !Subscriptions().empty(); }

void EventStream::Emit(std::string_view event, const EventFields& fields) {
  // A listener may subscribe or unsubscribe while being told; walk a copy.
  const auto subscriptions = Subscriptions();
  // Because of the copy, a listener removed during the walk still gets this event, and one added
  // waits for the next.
  for (const auto& s : subscriptions) s.listener(event, fields);
}

}  // namespace engine
