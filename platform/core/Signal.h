#pragma once
// A multicast callback that components subscribe to while enabled: a static member of
// the class that raises it, so the two sides need no reference to each other.
// Subscribers are called in the order they subscribed. One unsubscribed during a raise
// is not called any more; one subscribed during a raise is first called by the next. A
// subscriber whose component is gone is never called, even if it did not unsubscribe
// (a world torn down without callbacks).

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {

template <class... A>
class Signal {
 public:
  void Subscribe(const Component& owner, std::function<void(A...)> call) {
    (raising_ > 0 ? pending_ : entries_).push_back({owner.GetHandle(), std::move(call)});
  }

  // Removes the latest subscription of `owner`; nothing when it has none.
  void Unsubscribe(const Component& owner) {
    const auto matches = [handle = owner.GetHandle()](const Entry& e) { return !e.removed && e.owner == handle; };
    if (auto it = std::find_if(pending_.rbegin(), pending_.rend(), matches); it != pending_.rend()) {
      pending_.erase(std::next(it).base());
      return;
    }
    auto it = std::find_if(entries_.rbegin(), entries_.rend(), matches);
    if (it == entries_.rend()) return;
    if (raising_ > 0) {
      it->removed = true;  // its call may be running: it goes once the raise is over
    } else {
      entries_.erase(std::next(it).base());
    }
  }

  bool HasSubscribers() const {
    const auto live = [](const Entry& e) { return e.Live(); };
    return std::any_of(entries_.begin(), entries_.end(), live) || std::any_of(pending_.begin(), pending_.end(), live);
  }

  void Raise(A... args) {
    ++raising_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].Live()) entries_[i].call(args...);
    }
    if (--raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.Live(); });
    for (Entry& e : pending_) entries_.push_back(std::move(e));
    pending_.clear();
  }

 private:
  struct Entry {
    Handle owner;
    std::function<void(A...)> call;
    bool removed = false;

    bool Live() const { return !removed && HandleTable::Resolve(owner) != nullptr; }
  };

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  int raising_ = 0;
};

}  // namespace engine
