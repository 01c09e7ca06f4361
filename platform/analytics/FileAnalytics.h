#pragma once
// Our own analytics: each call is one JSON line appended to analytics.jsonl in the save
// folder, and an "analytics" event with the same fields:
//   {"kind": "init"}
//   {"kind": "progression", "status": 1, "text": "Level Start 1"}
//   {"kind": "custom", "name": "LevelStart 1", "params": {"levelstart ": 1}}
//   {"kind": "log", "text": "Level Start 1"}
// The file is opened at the first call and each line is written as it comes. Only a
// regular file of ours with no other name is appended to: a link, a pipe, a device or a
// folder in its place is set aside as analytics.jsonl.damaged-N and logged, and a new file
// is begun. A file that cannot be written is reported once in the log; the game goes on.

#include <filesystem>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/core/EventStream.h"

namespace engine {

class FileAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kDamagedPrefix = "analytics.jsonl.damaged-";  // then 1, 2, ...

  // An empty folder writes no file.
  explicit FileAnalytics(std::filesystem::path folder);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view text) override;
  void CustomEvent(std::string_view name, const AnalyticsParams& params) override;
  void LogEvent(std::string_view text) override;

 private:
  void Record(const EventFields& fields);
  // The error's description, empty once the file is open.
  std::string Open();

  std::filesystem::path folder_;
  int file_ = -1;
  bool failed_ = false;
};

}  // namespace engine
