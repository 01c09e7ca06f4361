#pragma once
// The file operations the preference store makes, behind an interface so that tests can
// make any of them fail, or stop the process at one of them, and look at what a crash or
// a power cut leaves behind. Every call returns an empty error code on success.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class FileCalls {
 public:
  using Handle = int;

  virtual ~FileCalls() = default;

  // The whole file; std::errc::no_such_file_or_directory when there is none.
  virtual std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) = 0;
  // A file, a folder or a link of that name.
  virtual bool Exists(const std::filesystem::path& path) = 0;
  // The folder and its missing parents, each made durable in its parent.
  virtual std::error_code MakeFolder(const std::filesystem::path& folder) = 0;
  // Creates the file, or empties the one there.
  virtual std::error_code OpenForWriting(const std::filesystem::path& file, Handle& handle) = 0;
  // All of `bytes`; a failed write may have written some of them.
  virtual std::error_code Write(Handle handle, std::string_view bytes) = 0;
  // The file's data reaches the disk.
  virtual std::error_code Sync(Handle handle) = 0;
  virtual std::error_code Close(Handle handle) = 0;
  // Puts `from` in the place of `to` in one step; `to` may exist.
  virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // The folder's entries (new files, renames) reach the disk.
  virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;
  virtual std::error_code Remove(const std::filesystem::path& file) = 0;
};

// The process's own files, through the POSIX calls.
FileCalls& RealFileCalls();

}  // namespace engine
