#pragma once
// The analytics services the game reports to: progression (a status and a text), custom
// events (a name and named parameters) and named log events (one text). Reached through
// Services::Get<Analytics>(); the default is a FileAnalytics with no folder, which only
// emits the events.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The numbers are the service's own; the game sends Start (1).
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view text) = 0;
  virtual void CustomEvent(std::string_view name, const AnalyticsParams& params) = 0;
  virtual void LogEvent(std::string_view text) = 0;

  static std::unique_ptr<Analytics> MakeDefault();
};

}  // namespace engine
