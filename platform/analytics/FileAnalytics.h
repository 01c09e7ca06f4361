#pragma once
// Our own analytics: each call is one JSON line appended to analytics.jsonl in the save
// folder, and an "analytics" event with the same fields:
//   {"kind": "init"}
//   {"kind": "progression", "status": 1, "text": "Level Start 1"}
//   {"kind": "custom", "name": "LevelStart 1", "params": {"levelstart ": 1}}
//   {"kind": "log", "text": "Level Start 1"}
// The file is opened at the first call and each line is flushed as it is written. A file
// that cannot be written is reported once in the log; the game goes on.

#include <filesystem>
#include <fstream>

#include "platform/analytics/Analytics.h"
#include "platform/core/EventStream.h"

namespace engine {

class FileAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // An empty folder writes no file.
  explicit FileAnalytics(std::filesystem::path folder);

  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view text) override;
  void CustomEvent(std::string_view name, const AnalyticsParams& params) override;
  void LogEvent(std::string_view text) override;

 private:
  void Record(const EventFields& fields);

  std::filesystem::path folder_;
  std::ofstream file_;
  bool failed_ = false;
};

}  // namespace engine
