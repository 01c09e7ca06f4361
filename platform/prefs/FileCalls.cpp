/*
 * Carries out the preference store's file operations with POSIX calls and turns errno into a
 * std::error_code when one fails. The implementing class holds no state, and one instance serves
 * the whole process. Opening, writing, syncing, closing, renaming and syncing the folder are
 * separate calls, so a caller that replaces a file must keep their order itself. Reads and writes
 * carry on after EINTR, so a signal does not look like a failed disk.
 */
#include "platform/prefs/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace engine {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// The fsync error is stored before close, which can overwrite errno. MakeFolder and SyncFolder
// both use this to make new entries durable.
std::error_code SyncPath(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code error;
  // Some file systems cannot sync a folder at all (EINVAL); their entries are as durable as they get.
  if (::fsync(fd) != 0 && errno != EINVAL) error = LastError();
  ::close(fd);
  return error;
}

class PosixFileCalls final : public FileCalls {
 public:
  std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) override {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastError();
    contents.clear();
    char buffer[16384];
    std::error_code error;
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        contents.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        error = LastError();
        break;
      }
    }
    ::close(fd);
    return error;
  }

  bool Exists(const std::filesystem::path& path) override {
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  }

  std::error_code MakeFolder(const std::filesystem::path& folder) override {
    std::vector<std::filesystem::path> missing;
    // Climbs until a folder exists or a relative path runs out. With only saves present, saves/a/b
    // collects saves/a/b and then saves/a, so the loop below runs backwards to make each parent
    // before its child.
    for (std::filesystem::path at = folder; !at.empty() && !Exists(at); at = at.parent_path()) missing.push_back(at);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) return LastError();
      std::filesystem::path parent = it->parent_path();
      // A bare relative name has an empty parent, which open would refuse; its entry lies in the
      // current folder.
      if (parent.empty()) parent = ".";
      if (std::error_code error = SyncPath(parent)) return error;
    }
    return {};
  }

  std::error_code OpenForWriting(const std::filesystem::path& file, Handle& handle) override {
    handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return handle < 0 ? LastError() : std::error_code{};
  }

  std::error_code Write(Handle handle, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t put = ::write(handle, bytes.data(), bytes.size());
      if (put < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      // Without this a count of zero would repeat the loop forever with the same bytes.
      if (put == 0) return std::make_error_code(std::errc::io_error);
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
  }

  std::error_code Sync(Handle handle) override { return ::fsync(handle) == 0 ? std::error_code{} : LastError(); }

  std::error_code Close(Handle handle) override {
    // Linux has closed the file even when close reports EINTR; calling again could close another.
    return ::close(handle) == 0 || errno == EINTR ? std::error_code{} : LastError();
  }

  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
  }

  std::error_code SyncFolder(const std::filesystem::path& folder) override { return SyncPath(folder); }

  std::error_code Remove(const std::filesystem::path& file) override {
    return ::unlink(file.c_str()) == 0 ? std::error_code{} : LastError();
  }
};

}  // namespace

FileCalls& RealFileCalls() {
  static PosixFileCalls calls;
  return calls;
}

}  // namespace engine
