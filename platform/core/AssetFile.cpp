/*
 * Reads a whole file into memory through one descriptor: open, check the type and size, then read
 * until the end. Each failure returns nothing and leaves a phrase in `problem` for the caller to
 * put after the file's name. The size found at the start is only a first guess, so the limit is
 * enforced again while reading.
 */
#include "platform/core/AssetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Closes the descriptor on every way out of ReadAssetFile. Copying is deleted because two owners
// would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

std::string TooLarge(std::uintmax_t bytes, std::uintmax_t max_bytes, bool at_least) {
  return std::string("is ") + (at_least ? "more than " : "") + std::to_string(bytes) +
         " bytes; a file of its kind may have at most " + std::to_string(max_bytes);
}

}  // namespace

std::optional<std::string> ReadAssetFile(const std::filesystem::path& file, std::uintmax_t max_bytes,
                                         std::string& problem) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer that never comes.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // ENOTDIR means that a part of the path taken for a folder is something else, so the file
    // cannot exist either.
    problem = errno == ENOENT || errno == ENOTDIR ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(fd.get(), &status) != 0) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = NotRegular(status.st_mode);
    return std::nullopt;
  }
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > max_bytes) {
    problem = TooLarge(size, max_bytes, false);
    return std::nullopt;
  }
  // The file may grow while it is read; one byte past the limit is enough to know.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t filled = 0;
  for (;;) {
    // A full buffer does not prove the end of the file, so it grows and reads again until read
    // returns 0. A file of 100 bytes fills the buffer, which grows to 100 + 4096 + 50 = 4246 (if
    // the limit allows), gets 0 and is cut back to 100. An empty file ends as an empty string, not
    // as a failure.
    if (filled == bytes.size()) {
      if (bytes.size() > max_bytes) {
        problem = TooLarge(max_bytes, max_bytes, true);
        return std::nullopt;
      }
      bytes.resize(std::min<std::uintmax_t>(max_bytes + 1, bytes.size() + 4096 + bytes.size() / 2));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      // A signal interrupted the read before any byte came; nothing is lost by trying again.
      if (errno == EINTR) continue;
      problem = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

bool AssetFileExists(const std::filesystem::path& file) {
  // With an error code the check does not throw; a path that cannot be examined counts as absent.
  std::error_code error;
  return std::filesystem::exists(file, error);
}

}  // namespace engine
