/*
 * Keeps a disk in memory twice over: what the running program sees and what would outlast a power
 * cut. File bytes have a current and a synced copy in each inode, and names have visible_ and
 * durable_, with unsynced_ holding the entry changes between them. Calls that change the disk go
 * through Change first, which counts them and decides whether they fail, stop the disk or fail
 * late. Sync and SyncFolder move things to the lasting side, and PowerCut throws the rest away and
 * starts the disk again.
 */
#include "SimulatedDisk.h"

#include <algorithm>
#include <utility>

namespace engine::test {
namespace {

std::error_code Error(std::errc e) { return std::make_error_code(e); }

}  // namespace

// The file is durable at once, bytes and name, and the call is not counted, so a test can set up a
// disk without shifting its fault numbers.
void SimulatedDisk::Put(const std::filesystem::path& file, std::string contents) {
  inodes_.push_back({contents, contents});
  const int inode = static_cast<int>(inodes_.size()) - 1;
  visible_[file] = inode;
  durable_[file] = inode;
  folders_.insert(file.parent_path());
}

// Reads what the program would see, but past planned read faults and a stopped disk, so tests can
// inspect files a store cannot read.
std::optional<std::string> SimulatedDisk::Contents(const std::filesystem::path& file) const {
  const auto found = visible_.find(file);
  if (found == visible_.end()) return std::nullopt;
  return inodes_[static_cast<std::size_t>(found->second)].data;
}

std::vector<std::string> SimulatedDisk::Names(const std::filesystem::path& folder) const {
  std::vector<std::string> names;
  for (const auto& [path, inode] : visible_) {
    if (path.parent_path() == folder) names.push_back(path.filename().string());
  }
  return names;
}

// The number is on the same count as Changes(), starting at 1 for the first counted call. Only
// Write makes use of `partial`.
void SimulatedDisk::FailAt(int n, std::errc error, std::size_t partial) { faults_[n] = {error, partial, false}; }

void SimulatedDisk::FailLateAt(int n, std::errc error) { faults_[n] = {error, 0, true}; }

// The count is at least 1 whenever it is compared, so 0 means no stop is planned.
void SimulatedDisk::StopAt(int n) { stop_at_ = n; }

void SimulatedDisk::FailReadsOf(const std::filesystem::path& file, std::errc error) { read_faults_[file] = error; }

void SimulatedDisk::PowerCut(bool entries_survive) {
  if (entries_survive) {
    // The changes are replayed in the order they were made, so a create followed by a rename ends
    // under the new name.
    for (const EntryChange& change : unsynced_) Apply(change, durable_);
  }
  Settle(nullptr);
}

void SimulatedDisk::PowerCut(std::mt19937& random) {
  for (const EntryChange& change : unsynced_) {
    // Each change is kept or lost by its own draw, so a later rename can survive while the create
    // before it is lost.
    if (random() % 2 == 0) Apply(change, durable_);
  }
  Settle(&random);
}

// Open handles and planned faults end with the power, but the call count and the handle numbers
// run on, so a fault set afterwards must still count from the start.
void SimulatedDisk::Restart() {
  open_.clear();
  faults_.clear();
  late_.clear();
  stop_at_ = 0;
  stopped_ = false;
  read_faults_.clear();
}

// Expects durable_ to hold the surviving entries already. Afterwards both sides agree, for bytes
// and for names.
void SimulatedDisk::Settle(std::mt19937* random) {
  for (Inode& inode : inodes_) {
    inode.synced = Survivor(inode, random);
    inode.data = inode.synced;
  }
  unsynced_.clear();
  visible_ = durable_;
  Restart();
}

std::string SimulatedDisk::Survivor(const Inode& inode, std::mt19937* random) {
  // Without a random source, or with nothing unsynced, the synced bytes are what is left.
  if (random == nullptr || inode.data == inode.synced) return inode.synced;
  const std::size_t shorter = std::min(inode.data.size(), inode.synced.size());
  const std::size_t longer = std::max(inode.data.size(), inode.synced.size());
  std::size_t length = 0;
  switch ((*random)() % 3) {
    case 0: length = inode.synced.size(); break;
    case 1: length = inode.data.size(); break;
    // With 3 bytes synced and 10 written, this draws a length from 3 to 10, both included.
    default: length = shorter + (*random)() % (longer - shorter + 1); break;
  }
  std::string left(length, '\0');
  for (std::size_t block = 0; block < length; block += kBlock) {
    // Each block comes from the new or the old bytes by its own draw; where the chosen one is too
    // short, the zeros of `left` remain.
    const std::string& from = (*random)() % 2 == 0 ? inode.data : inode.synced;
    for (std::size_t i = block; i < std::min(block + kBlock, length); ++i) {
      if (i < from.size()) left[i] = from[i];
    }
  }
  return left;
}

void SimulatedDisk::Record(EntryChange change) {
  // Applied before the move below, which leaves `change` without its paths.
  Apply(change, visible_);
  unsynced_.push_back(std::move(change));
}

void SimulatedDisk::Apply(const EntryChange& change, Entries& entries) {
  // A rename sets both paths, a create only `added`, a remove only `removed`. Adding over a taken
  // name just points it at another inode; the old one stays in the list, so indexes remain valid.
  if (!change.removed.empty()) entries.erase(change.removed);
  if (!change.added.empty()) entries[change.added] = change.inode;
}

// An error means the caller must fail without its normal effect; an empty result means go on and
// finish with Late(), which hands over a planned late error.
std::optional<std::error_code> SimulatedDisk::Change(std::size_t* partial) {
  // Once stopped, the disk refuses calls without counting them.
  if (stopped_) return Error(std::errc::io_error);
  ++changes_;
  // Drops a late error whose call returned early for another reason, so it cannot surface in this
  // one.
  late_.clear();
  if (changes_ == stop_at_) {
    stopped_ = true;
    if (partial != nullptr) *partial = 0;
    return Error(std::errc::io_error);
  }
  if (const auto fault = faults_.find(changes_); fault != faults_.end()) {
    if (fault->second.late) {
      late_ = Error(fault->second.error);
      return std::nullopt;
    }
    if (partial != nullptr) *partial = fault->second.partial;
    return Error(fault->second.error);
  }
  return std::nullopt;
}

std::error_code SimulatedDisk::Late() { return std::exchange(late_, {}); }

std::error_code SimulatedDisk::ReadFile(const std::filesystem::path& file, std::string& contents) {
  // Reads are neither counted nor hit by numbered faults; only a stop or a fault set on this path
  // makes them fail beyond the ordinary errors.
  if (stopped_) return Error(std::errc::io_error);
  if (const auto fault = read_faults_.find(file); fault != read_faults_.end()) return Error(fault->second);
  if (folders_.contains(file)) return Error(std::errc::is_a_directory);
  const std::optional<std::string> found = Contents(file);
  if (!found) return Error(std::errc::no_such_file_or_directory);
  if (found->size() > kMaxFileBytes) return MakeSaveFileError(SaveFileError::kTooLarge);
  contents = *found;
  return {};
}

bool SimulatedDisk::Exists(const std::filesystem::path& path) { return visible_.contains(path) || folders_.contains(path); }

std::error_code SimulatedDisk::MakeFolder(const std::filesystem::path& folder) {
  if (const auto error = Change()) return *error;
  for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
    folders_.insert(at);
    // The root is its own parent, so without this the walk would never end: /save adds /save, then
    // /, and stops. Folders are not part of the power-cut model and last from here on.
    if (at == at.parent_path()) break;
  }
  return Late();
}

std::error_code SimulatedDisk::CreateFile(const std::filesystem::path& file, Handle& handle) {
  if (const auto error = Change()) return *error;
  if (!folders_.contains(file.parent_path())) return Error(std::errc::no_such_file_or_directory);
  // A name already taken is an error, so a leftover temporary file has to be removed before it can
  // be created again.
  if (Exists(file)) return Error(std::errc::file_exists);
  inodes_.push_back({});
  const int inode = static_cast<int>(inodes_.size()) - 1;
  Record({file.parent_path(), {}, file, inode});
  handle = next_handle_++;
  open_[handle] = inode;
  return Late();
}

std::error_code SimulatedDisk::Write(Handle handle, std::string_view bytes) {
  std::size_t partial = 0;
  // Asked before the handle is looked up, so a write on a bad handle counts as a call too.
  const auto error = Change(&partial);
  const auto file = open_.find(handle);
  if (file == open_.end()) return Error(std::errc::bad_file_descriptor);
  std::string& data = inodes_[static_cast<std::size_t>(file->second)].data;
  if (error) {
    // A failing write can still leave its first bytes behind: with `partial` 7, the first 7 are
    // appended and the error is returned.
    data.append(bytes.substr(0, std::min(partial, bytes.size())));
    return *error;
  }
  data.append(bytes);
  return Late();
}

std::error_code SimulatedDisk::Sync(Handle handle) {
  if (const auto error = Change()) return *error;
  const auto file = open_.find(handle);
  if (file == open_.end()) return Error(std::errc::bad_file_descriptor);
  Inode& inode = inodes_[static_cast<std::size_t>(file->second)];
  // Only the bytes become durable; the file's name still needs SyncFolder, or a power cut can lose
  // the entry.
  inode.synced = inode.data;
  return Late();
}

std::error_code SimulatedDisk::Close(Handle handle) {
  const auto error = Change();
  // A close that fails still lets go of the handle.
  const bool was_open = open_.erase(handle) == 1;
  if (error) return *error;
  return was_open ? Late() : Error(std::errc::bad_file_descriptor);
}

std::error_code SimulatedDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (const auto error = Change()) return *error;
  const auto found = visible_.find(from);
  if (found == visible_.end()) return Error(std::errc::no_such_file_or_directory);
  // The inode keeps its number, so synced bytes stay synced under the new name. The change is
  // filed under the target's folder, the one whose sync makes it last.
  Record({to.parent_path(), from, to, found->second});
  return Late();
}

std::error_code SimulatedDisk::SyncFolder(const std::filesystem::path& folder) {
  if (const auto error = Change()) return *error;
  for (const EntryChange& change : unsynced_) {
    if (change.folder == folder) Apply(change, durable_);
  }
  // Changes in other folders stay pending; these are dropped so that a later power cut does not
  // replay them over newer entries.
  std::erase_if(unsynced_, [&](const EntryChange& change) { return change.folder == folder; });
  return Late();
}

std::error_code SimulatedDisk::Remove(const std::filesystem::path& file) {
  if (const auto error = Change()) return *error;
  if (!visible_.contains(file)) return Error(std::errc::no_such_file_or_directory);
  // The -1 is never used as an index, because Apply reads the inode only when a name is added.
  Record({file.parent_path(), file, {}, -1});
  return Late();
}

std::error_code SimulatedDisk::LockFolder(const std::filesystem::path& folder, Handle& lock) {
  // Not counted, and no holder is remembered, so a test can open a second store on the folder
  // while the first still lives.
  if (!folders_.contains(folder)) return Error(std::errc::no_such_file_or_directory);
  lock = next_handle_++;
  return {};
}

}  // namespace engine::test
