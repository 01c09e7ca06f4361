#pragma once
// The engine's observable happenings (log lines, scene changes, service calls), as
// named events with JSON fields. The headless host writes them to its trace; nothing
// in the game reads them. Emitting costs nothing while nobody listens.

#include <functional>
#include <string_view>
#include <nlohmann/json.hpp>

namespace engine {

using EventFields = nlohmann::ordered_json;
using EventListener = std::function<void(std::string_view event, const EventFields& fields)>;

class EventStream {
 public:
  // Returns a token for Unsubscribe.
  static int Subscribe(EventListener listener);
  static void Unsubscribe(int token);
  static bool HasListeners();
  static void Emit(std::string_view event, const EventFields& fields);
};

}  // namespace engine
