/*
 * Turns each analytics call into one set of JSON fields and passes it to Record, which emits it to
 * listeners and then appends it to the file. The file is opened lazily, and the first failure ends
 * writing for the life of the object.
 */
#include "platform/analytics/FileAnalytics.h"

#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<Analytics> Analytics::MakeDefault() { return std::make_unique<FileAnalytics>(std::filesystem::path()); }

FileAnalytics::FileAnalytics(std::filesystem::path folder) : folder_(std::move(folder)) {}

void FileAnalytics::Initialize() { Record({{"kind", "init"}}); }

void FileAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view text) {
  Record({{"kind", "progression"}, {"status", static_cast<int>(status)}, {"text", text}});
}

void FileAnalytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
  // Starts as an object so that a call without parameters writes {} and not null.
  EventFields values = EventFields::object();
  for (const auto& [key, value] : params) {
    // Named anew: clang 14 cannot capture a structured binding.
    std::visit([&values, &name = key](const auto& v) { values[name] = v; }, value);
  }
  Record({{"kind", "custom"}, {"name", name}, {"params", std::move(values)}});
}

void FileAnalytics::LogEvent(std::string_view text) { Record({{"kind", "log"}, {"text", text}}); }

void FileAnalytics::Record(const EventFields& fields) {
  if (EventStream::HasListeners()) EventStream::Emit("analytics", fields);
  // Listeners have been served by now, so neither an empty folder nor a failed file silences the
  // event stream.
  if (folder_.empty() || failed_) return;
  if (!file_.is_open()) {
    // A folder that cannot be made shows up as a failed open, caught by the stream check below.
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    file_.open(folder_ / kFileName, std::ios::binary | std::ios::app);
  }
  // Texts come from the game; one that is not UTF-8 is written with replacement characters.
  file_ << fields.dump(-1, ' ', false, EventFields::error_handler_t::replace) << '\n';
  file_.flush();
  if (!file_) {
    failed_ = true;
    Log::Warning("analytics: cannot write " + (folder_ / kFileName).string() + "; further events are not kept");
  }
}

}  // namespace engine
