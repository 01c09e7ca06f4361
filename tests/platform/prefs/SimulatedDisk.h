#pragma once
// A disk in memory for crash tests of code that writes through FileCalls. It keeps apart
// what the program sees from what a power cut would leave: a file's data is durable once
// synced, a folder's entries (new files, renames, removals) once the folder is synced.
// Any call that changes something can be made to fail, or to be the point where the
// process dies: that call and every later one do not happen.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/prefs/FileCalls.h"

namespace engine::test {

class SimulatedDisk final : public FileCalls {
 public:
  // A durable file, as if it had been there for long.
  void Put(const std::filesystem::path& file, std::string contents);
  // What the program would read now.
  std::optional<std::string> Contents(const std::filesystem::path& file) const;
  // Visible names in a folder, sorted.
  std::vector<std::string> Names(const std::filesystem::path& folder) const;

  // Calls that change something (make folder, open, write, sync, close, rename, sync
  // folder, remove), counted from 1 since the disk was made.
  int Changes() const { return changes_; }
  // The change numbered `n` fails with `error`; a write then puts only `partial` bytes.
  void FailAt(int n, std::errc error, std::size_t partial = 0);
  // The process dies at the change numbered `n`: it and everything after it do not happen.
  void StopAt(int n);
  bool Stopped() const { return stopped_; }
  // Reads of this file fail with `error`.
  void FailReadsOf(const std::filesystem::path& file, std::errc error);

  // The machine restarts after a power cut: data not synced is lost, and so are entry
  // changes of folders not synced, unless `entries_survive` (a file system may write
  // them before the data). The process lives again; faults are cleared.
  void PowerCut(bool entries_survive);

  std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) override;
  bool Exists(const std::filesystem::path& path) override;
  std::error_code MakeFolder(const std::filesystem::path& folder) override;
  std::error_code OpenForWriting(const std::filesystem::path& file, Handle& handle) override;
  std::error_code Write(Handle handle, std::string_view bytes) override;
  std::error_code Sync(Handle handle) override;
  std::error_code Close(Handle handle) override;
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code SyncFolder(const std::filesystem::path& folder) override;
  std::error_code Remove(const std::filesystem::path& file) override;

 private:
  struct Inode {
    std::string data;
    std::string synced;
  };
  using Entries = std::map<std::filesystem::path, int>;  // file → inode

  // Counts a change; an error when it must not happen (`partial` is then set for writes).
  std::optional<std::error_code> Change(std::size_t* partial = nullptr);

  std::vector<Inode> inodes_;
  Entries visible_;
  Entries durable_;
  std::set<std::filesystem::path> folders_;
  std::map<Handle, int> open_;  // handle → inode
  Handle next_handle_ = 3;
  std::map<std::filesystem::path, std::errc> read_faults_;

  int changes_ = 0;
  int fail_at_ = 0;
  std::errc fail_error_{};
  std::size_t fail_partial_ = 0;
  int stop_at_ = 0;
  bool stopped_ = false;
};

}  // namespace engine::test
