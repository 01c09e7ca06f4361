#include "platform/prefs/FileCalls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace engine {
namespace {

class SaveFileCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "save file"; }
  std::string message(int code) const override {
    switch (static_cast<SaveFileError>(code)) {
      case SaveFileError::kLink: return "a symbolic link";
      case SaveFileError::kNotRegular: return "not a regular file";
      case SaveFileError::kTooLarge: return "larger than any save";
      case SaveFileError::kShared: return "a file with other names";
    }
    return "unknown";
  }
};

std::error_code LastError() { return {errno, std::generic_category()}; }

// O_NOFOLLOW refuses a link at the last step with ELOOP.
std::error_code OpenError() { return errno == ELOOP ? MakeSaveFileError(SaveFileError::kLink) : LastError(); }

// A regular file of ours with no other name, or why not.
std::error_code CheckOwnFile(int fd, bool only_name) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return LastError();
  if (!S_ISREG(info.st_mode)) return MakeSaveFileError(SaveFileError::kNotRegular);
  if (only_name && info.st_nlink != 1) return MakeSaveFileError(SaveFileError::kShared);
  return {};
}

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
    // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenError();
    std::error_code error = CheckOwnFile(fd, false);
    contents.clear();
    char buffer[16384];
    // One byte past the limit tells a file that grew while it was read.
    while (!error && contents.size() <= kMaxFileBytes) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        contents.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        error = LastError();
      }
    }
    if (!error && contents.size() > kMaxFileBytes) error = MakeSaveFileError(SaveFileError::kTooLarge);
    if (error) contents.clear();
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
    for (std::filesystem::path at = folder; !at.empty() && !Exists(at); at = at.parent_path()) missing.push_back(at);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return LastError();
      std::filesystem::path parent = it->parent_path();
      if (parent.empty()) parent = ".";
      if (std::error_code error = SyncPath(parent)) return error;
    }
    return {};
  }

  std::error_code CreateFile(const std::filesystem::path& file, Handle& handle) override {
    handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (handle < 0) return OpenError();
    // Exclusive creation leaves one name on a regular file; the check keeps that promise
    // on file systems that do not keep O_EXCL (some network ones).
    if (const std::error_code error = CheckOwnFile(handle, true)) {
      ::close(handle);
      handle = -1;
      return error;
    }
    return {};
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

  std::error_code LockFolder(const std::filesystem::path& folder, Handle& lock) override {
    const std::filesystem::path file = folder / kLockName;
    lock = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    std::error_code error = lock < 0 ? OpenError() : CheckOwnFile(lock, false);
    if (error && lock >= 0) ::close(lock);
    // A link or a pipe in its place is no process's lock: it goes, and a file of ours takes its place.
    if (error.category() == MakeSaveFileError(SaveFileError::kLink).category() && ::unlink(file.c_str()) == 0) {
      error = CreateFile(file, lock);
    }
    if (error) {
      lock = -1;
      return error;
    }
    while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      error = errno == EWOULDBLOCK ? std::make_error_code(std::errc::resource_unavailable_try_again) : LastError();
      ::close(lock);
      lock = -1;
      return error;
    }
    return {};
  }

  void Unlock(Handle lock) override { ::close(lock); }
};

}  // namespace

std::error_code MakeSaveFileError(SaveFileError error) {
  static const SaveFileCategory category;
  return {static_cast<int>(error), category};
}

FileCalls& RealFileCalls() {
  static PosixFileCalls calls;
  return calls;
}

}  // namespace engine
