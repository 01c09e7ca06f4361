#pragma once
// A disk in memory for crash tests of code that writes through FileCalls. It keeps apart
// what the program sees from what a power cut would leave: a file's data is durable once
// synced, a folder's entries (new files, renames, removals) once the folder is synced.
// Until then they sit in a page cache, of which a power cut may write any part: each of a
// file's blocks, the file's length, each entry change (renames whole, within one folder).
// Folders, which MakeFolder makes durable, are never lost. Any call that changes
// something can be made to fail, before or after it takes effect, or to be the point
// where the process dies: that call and every later one do not happen.

#include <filesystem>
#include <map>
#include <optional>
#include <random>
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
  // Several changes may be made to fail.
  void FailAt(int n, std::errc error, std::size_t partial = 0);
  // The change numbered `n` happens, then reports `error`, as a disk may that fails late.
  void FailLateAt(int n, std::errc error);
  // The process dies at the change numbered `n`: it and everything after it do not happen.
  void StopAt(int n);
  bool Stopped() const { return stopped_; }
  // Reads of this file fail with `error`.
  void FailReadsOf(const std::filesystem::path& file, std::errc error);

  // The machine restarts after a power cut: data not synced is lost, and so are entry
  // changes of folders not synced, unless `entries_survive` (a file system may write
  // them before the data). The process lives again; faults are cleared.
  void PowerCut(bool entries_survive);
  // A power cut after which any part of the page cache has reached the disk, as `random`
  // picks: each unsynced block of a file written or not, the file's length its synced
  // one, its written one or one between (zeros where no data arrived), and any subset of
  // the unsynced entry changes, in the order they were made.
  void PowerCut(std::mt19937& random);
  // Only the process dies: the page cache lives on, handles close, faults are cleared.
  void Restart();

  // The unit in which a power cut writes a file's data; small, so short files tear too.
  static constexpr std::size_t kBlock = 16;

  std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) override;
  bool Exists(const std::filesystem::path& path) override;
  std::error_code MakeFolder(const std::filesystem::path& folder) override;
  std::error_code CreateFile(const std::filesystem::path& file, Handle& handle) override;
  std::error_code Write(Handle handle, std::string_view bytes) override;
  std::error_code Sync(Handle handle) override;
  std::error_code Close(Handle handle) override;
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code SyncFolder(const std::filesystem::path& folder) override;
  std::error_code Remove(const std::filesystem::path& file) override;
  // Always granted where the folder is: one process.
  std::error_code LockFolder(const std::filesystem::path& folder, Handle& lock) override;
  void Unlock(Handle) override {}

 private:
  struct Inode {
    std::string data;
    std::string synced;
  };
  using Entries = std::map<std::filesystem::path, int>;  // file → inode
  // A name added (creation, the new name of a rename), removed, or both at once.
  struct EntryChange {
    std::filesystem::path folder;
    std::filesystem::path removed;
    std::filesystem::path added;
    int inode = -1;
  };
  struct Fault {
    std::errc error;
    std::size_t partial;
    bool late;
  };

  // Counts a change; an error when it must not happen (`partial` is then set for writes).
  std::optional<std::error_code> Change(std::size_t* partial = nullptr);
  // What a change that happened reports: success, or the error of a late fault.
  std::error_code Late();
  void Record(EntryChange change);
  static void Apply(const EntryChange& change, Entries& entries);
  // What a power cut leaves of the file; `random` null: only what was synced.
  static std::string Survivor(const Inode& inode, std::mt19937* random);
  // After a power cut: the disk is what the program sees, and the process lives again.
  void Settle(std::mt19937* random);

  std::vector<Inode> inodes_;
  Entries visible_;
  Entries durable_;
  std::set<std::filesystem::path> folders_;
  std::vector<EntryChange> unsynced_;  // in the order they were made
  std::map<Handle, int> open_;  // handle → inode
  Handle next_handle_ = 3;
  std::map<std::filesystem::path, std::errc> read_faults_;

  int changes_ = 0;
  std::map<int, Fault> faults_;  // by change number
  std::error_code late_;
  int stop_at_ = 0;
  bool stopped_ = false;
};

}  // namespace engine::test
