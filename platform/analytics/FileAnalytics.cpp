#include "platform/analytics/FileAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Never through a link, never waiting on a pipe.
int OpenToAppend(const std::filesystem::path& file, int extra) {
  return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | extra, 0600);
}

// A regular file with no other name: appending to it changes nothing elsewhere.
bool OwnFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

std::string Reason() { return std::strerror(errno); }

// What the open of something that is not a regular file fails with: a link, a folder, a
// pipe with no reader, a device with no driver.
bool NotAFile(int error) { return error == ELOOP || error == EISDIR || error == ENXIO || error == ENODEV; }

bool Taken(const std::filesystem::path& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

}  // namespace

std::unique_ptr<Analytics> Analytics::MakeDefault() { return std::make_unique<FileAnalytics>(std::filesystem::path()); }

FileAnalytics::FileAnalytics(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileAnalytics::~FileAnalytics() {
  if (file_ >= 0) ::close(file_);
}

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

std::string FileAnalytics::Open() {
  std::error_code made;
  // Private to the user, as the preference store makes it.
  if (std::filesystem::create_directories(folder_, made)) {
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, made);
  }
  const std::filesystem::path file = folder_ / kFileName;
  file_ = OpenToAppend(file, 0);
  if (file_ >= 0 && OwnFile(file_)) return {};
  if (file_ < 0 && !NotAFile(errno)) return Reason();
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  std::filesystem::path aside;
  for (int n = 1; aside.empty() || Taken(aside); ++n) {
    aside = folder_ / (kDamagedPrefix + std::to_string(n));
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) return "it is not a file of ours and cannot be set aside (" + Reason() + ")";
  Log::Error("analytics: " + file.string() + " is not a regular file of ours; set aside as " +
             aside.filename().string());
  file_ = OpenToAppend(file, O_EXCL);
  if (file_ >= 0 && OwnFile(file_)) return {};
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  return Reason();
}

void FileAnalytics::Record(const EventFields& fields) {
  if (EventStream::HasListeners()) EventStream::Emit("analytics", fields);
  if (folder_.empty() || failed_) return;
  std::string problem;
  if (file_ < 0) problem = Open();
  // Texts come from the game; one that is not UTF-8 is written with replacement characters.
  const std::string line = fields.dump(-1, ' ', false, EventFields::error_handler_t::replace) + '\n';
  // One write a line: lines of a full disk are lost whole, never mixed.
  for (std::string_view rest = line; problem.empty() && !rest.empty();) {
    const ssize_t put = ::write(file_, rest.data(), rest.size());
    if (put > 0) {
      rest.remove_prefix(static_cast<std::size_t>(put));
    } else if (put == 0 || errno != EINTR) {
      problem = put == 0 ? "nothing was written" : Reason();
    }
  }
  if (problem.empty()) return;
  failed_ = true;
  Log::Warning("analytics: cannot write " + (folder_ / kFileName).string() + " (" + problem +
               "); further events are not kept");
}

}  // namespace engine
