#include "SimulatedDisk.h"

namespace engine::test {
namespace {

std::error_code Error(std::errc e) { return std::make_error_code(e); }

}  // namespace

void SimulatedDisk::Put(const std::filesystem::path& file, std::string contents) {
  inodes_.push_back({contents, contents});
  const int inode = static_cast<int>(inodes_.size()) - 1;
  visible_[file] = inode;
  durable_[file] = inode;
  folders_.insert(file.parent_path());
}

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

void SimulatedDisk::FailAt(int n, std::errc error, std::size_t partial) {
  fail_at_ = n;
  fail_error_ = error;
  fail_partial_ = partial;
}

void SimulatedDisk::StopAt(int n) { stop_at_ = n; }

void SimulatedDisk::FailReadsOf(const std::filesystem::path& file, std::errc error) { read_faults_[file] = error; }

void SimulatedDisk::PowerCut(bool entries_survive) {
  if (entries_survive) {
    durable_ = visible_;
  } else {
    visible_ = durable_;
  }
  for (Inode& inode : inodes_) inode.data = inode.synced;
  open_.clear();
  fail_at_ = 0;
  stop_at_ = 0;
  stopped_ = false;
  read_faults_.clear();
}

std::optional<std::error_code> SimulatedDisk::Change(std::size_t* partial) {
  if (stopped_) return Error(std::errc::io_error);
  ++changes_;
  if (changes_ == stop_at_) {
    stopped_ = true;
    if (partial != nullptr) *partial = 0;
    return Error(std::errc::io_error);
  }
  if (changes_ == fail_at_) {
    if (partial != nullptr) *partial = fail_partial_;
    return Error(fail_error_);
  }
  return std::nullopt;
}

std::error_code SimulatedDisk::ReadFile(const std::filesystem::path& file, std::string& contents) {
  if (stopped_) return Error(std::errc::io_error);
  if (const auto fault = read_faults_.find(file); fault != read_faults_.end()) return Error(fault->second);
  if (folders_.contains(file)) return Error(std::errc::is_a_directory);
  const std::optional<std::string> found = Contents(file);
  if (!found) return Error(std::errc::no_such_file_or_directory);
  contents = *found;
  return {};
}

bool SimulatedDisk::Exists(const std::filesystem::path& path) { return visible_.contains(path) || folders_.contains(path); }

std::error_code SimulatedDisk::MakeFolder(const std::filesystem::path& folder) {
  if (const auto error = Change()) return *error;
  for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
    folders_.insert(at);
    if (at == at.parent_path()) break;
  }
  return {};
}

std::error_code SimulatedDisk::OpenForWriting(const std::filesystem::path& file, Handle& handle) {
  if (const auto error = Change()) return *error;
  if (!folders_.contains(file.parent_path())) return Error(std::errc::no_such_file_or_directory);
  auto found = visible_.find(file);
  if (found == visible_.end()) {
    inodes_.push_back({});
    found = visible_.emplace(file, static_cast<int>(inodes_.size()) - 1).first;
  }
  inodes_[static_cast<std::size_t>(found->second)].data.clear();
  handle = next_handle_++;
  open_[handle] = found->second;
  return {};
}

std::error_code SimulatedDisk::Write(Handle handle, std::string_view bytes) {
  std::size_t partial = 0;
  const auto error = Change(&partial);
  const auto file = open_.find(handle);
  if (file == open_.end()) return Error(std::errc::bad_file_descriptor);
  std::string& data = inodes_[static_cast<std::size_t>(file->second)].data;
  if (error) {
    data.append(bytes.substr(0, std::min(partial, bytes.size())));
    return *error;
  }
  data.append(bytes);
  return {};
}

std::error_code SimulatedDisk::Sync(Handle handle) {
  if (const auto error = Change()) return *error;
  const auto file = open_.find(handle);
  if (file == open_.end()) return Error(std::errc::bad_file_descriptor);
  Inode& inode = inodes_[static_cast<std::size_t>(file->second)];
  inode.synced = inode.data;
  return {};
}

std::error_code SimulatedDisk::Close(Handle handle) {
  const auto error = Change();
  // A close that fails still lets go of the handle.
  const bool was_open = open_.erase(handle) == 1;
  if (error) return *error;
  return was_open ? std::error_code{} : Error(std::errc::bad_file_descriptor);
}

std::error_code SimulatedDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (const auto error = Change()) return *error;
  const auto found = visible_.find(from);
  if (found == visible_.end()) return Error(std::errc::no_such_file_or_directory);
  const int inode = found->second;
  visible_.erase(found);
  visible_[to] = inode;
  return {};
}

std::error_code SimulatedDisk::SyncFolder(const std::filesystem::path& folder) {
  if (const auto error = Change()) return *error;
  std::erase_if(durable_, [&](const auto& entry) { return entry.first.parent_path() == folder; });
  for (const auto& [path, inode] : visible_) {
    if (path.parent_path() == folder) durable_[path] = inode;
  }
  return {};
}

std::error_code SimulatedDisk::Remove(const std::filesystem::path& file) {
  if (const auto error = Change()) return *error;
  return visible_.erase(file) == 1 ? std::error_code{} : Error(std::errc::no_such_file_or_directory);
}

}  // namespace engine::test
