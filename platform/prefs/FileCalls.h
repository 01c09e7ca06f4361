#pragma once
// The file operations the preference store makes, behind an interface so that tests can
// make any of them fail, or stop the process at one of them, and look at what a crash or
// a power cut leaves behind. Every call returns an empty error code on success.
//
// The save folder is outside input: whoever can write there may leave a link, a named
// pipe, a device or a huge file where a save is expected. These calls never follow a
// link at the last step of a name, never wait on a pipe, read at most kMaxFileBytes and
// write only into files they have just made.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// What is wrong with a file in the save folder that is not a save of ours.
enum class SaveFileError { kLink = 1, kNotRegular, kTooLarge, kShared };
std::error_code MakeSaveFileError(SaveFileError error);

class FileCalls {
 public:
  using Handle = int;

  // Far beyond any save (ours are under a kilobyte), so a larger file is not one.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  virtual ~FileCalls() = default;

  // The whole of a regular file of at most kMaxFileBytes; std::errc::no_such_file_or_directory
  // when there is none, a SaveFileError for a link, anything else that is not a regular
  // file (a folder, a pipe, a device) or a larger file.
  virtual std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) = 0;
  // A file, a folder or a link of that name.
  virtual bool Exists(const std::filesystem::path& path) = 0;
  // The folder and its missing parents, each made durable in its parent.
  virtual std::error_code MakeFolder(const std::filesystem::path& folder) = 0;
  // A new regular file that only its owner may read or write; std::errc::file_exists when
  // anything of that name is there already.
  virtual std::error_code CreateFile(const std::filesystem::path& file, Handle& handle) = 0;
  // All of `bytes`; a failed write may have written some of them.
  virtual std::error_code Write(Handle handle, std::string_view bytes) = 0;
  // The file's data reaches the disk.
  virtual std::error_code Sync(Handle handle) = 0;
  virtual std::error_code Close(Handle handle) = 0;
  // Puts `from` in the place of `to` in one step; `to` may exist.
  virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // The folder's entries (new files, renames) reach the disk.
  virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
  // The name alone: a link goes, never what it points to.
  virtual std::error_code Remove(const std::filesystem::path& file) = 0;
  // Holds the folder's lock until Unlock or the process ends;
  // std::errc::resource_unavailable_try_again while another process holds it.
  virtual std::error_code LockFolder(const std::filesystem::path& folder, Handle& lock) = 0;
  virtual void Unlock(Handle lock) = 0;
};

// The process's own files, through the POSIX calls. The folder's lock is an flock on
// kLockName in it.
FileCalls& RealFileCalls();
inline constexpr const char* kLockName = "save.lock";

}  // namespace engine
