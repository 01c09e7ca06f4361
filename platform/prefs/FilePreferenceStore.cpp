/*
 * Keeps integer preferences in memory and saves them as whole snapshots through a writer thread.
 * SetInt only marks a change; a frame end or a flush hands the text of all values to the writer,
 * which runs WriteFile. The answer returns through Take, which settles the save or marks the
 * values unsaved again and arms a retry. Values and retry state belong to the calling thread, and
 * lock_ to the writer once it has work; the atomic lock_refused_ is what both may read.
 */
#include "platform/prefs/FilePreferenceStore.h"

#include <algorithm>
#include <utility>

#include "platform/core/Services.h"
#include "platform/core/EventStream.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string Failed(const char* step, const std::filesystem::path& path, const std::error_code& error) {
  return std::string(step) + " " + path.string() + ": " + error.message();
}

std::string HeldElsewhere(const std::filesystem::path& folder) {
  return "another process is using the save folder " + folder.string();
}

}  // namespace

// The empty path makes a store that lives in memory: Refusal turns its changes away before a write
// is tried.
std::unique_ptr<PreferenceStore> PreferenceStore::MakeDefault() {
  return std::make_unique<FilePreferenceStore>(std::filesystem::path());
}

void PreferenceFlushSystem::RunPhase(FramePhase, World&) { Services::Get<PreferenceStore>().EndFrame(); }

// Locking comes before loading, because Load may move a damaged file only when no other process
// holds the folder. Just that case blocks saving here; after a different lock error WriteFile
// calls Lock again.
FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, FileCalls& files)
    : folder_(std::move(folder)), files_(files), writer_([this](const std::string& text) { return WriteFile(text); }) {
  if (folder_.empty()) return;
  // A folder not there yet is locked when the first flush makes it.
  if (files_.Exists(folder_)) {
    if (const std::string error = Lock(); !error.empty() && lock_refused_) {
      blocked_ = error;
      Log::Warning("preferences: " + error + "; this run reads its saves but saves nothing");
    }
  }
  Load();
}

FilePreferenceStore::~FilePreferenceStore() {
  if (unsaved_ && Refusal().empty()) HandOver();
  // Waiting comes before unlocking, so no write of this store is still running when another
  // process can take the folder.
  WaitForWrites();
  if (lock_ >= 0) files_.Unlock(lock_);
}

int FilePreferenceStore::GetInt(std::string_view key, int default_value) const {
  const auto found = values_.find(key);
  return found == values_.end() ? default_value : found->second;
}

bool FilePreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

// A repeated value still counts as a write for EndFrame, but only a new key or a different value
// needs saving. A first write of 0 adds the key, so it is saved too.
void FilePreferenceStore::SetInt(std::string_view key, int value) {
  if (EventStream::HasListeners()) EventStream::Emit("prefs", {{"key", key}, {"value", value}});
  written_since_flush_ = true;
  const auto [at, added] = values_.try_emplace(std::string(key), value);
  if (!added && at->second == value) return;
  at->second = value;
  unsaved_ = true;
}

bool FilePreferenceStore::Flush() {
  written_since_flush_ = false;
  // Taken first, since an earlier failure found here sets unsaved_ again and this flush then hands
  // the values over once more.
  TakeAnswers();
  bool ok = !Refused();
  if (ok) {
    if (unsaved_) HandOver();
    WaitForWrites();
    // HandOver cleared unsaved_ and a failed answer sets it back, so after the wait it holds the
    // result.
    ok = !unsaved_;
  }
  retry_in_ = retry_wait_;
  if (EventStream::HasListeners()) EventStream::Emit("prefs-flush", {{"ok", ok}});
  return ok;
}

bool FilePreferenceStore::FlushWithoutWaiting() {
  TakeAnswers();
  return HandOverChanges();
}

void FilePreferenceStore::EndFrame() {
  TakeAnswers();
  // A failure taken just above is already counted in this call: 60 becomes 59. The test for above
  // 0 keeps an idle counter at 0.
  if (written_since_flush_ || (retry_in_ > 0 && --retry_in_ == 0)) HandOverChanges();
}

bool FilePreferenceStore::HandOverChanges() {
  written_since_flush_ = false;
  // The values go to the writer; its answer comes at a later frame end.
  const bool ok = !Refused();
  if (ok && unsaved_) HandOver();
  if (EventStream::HasListeners()) EventStream::Emit("prefs-flush", {{"ok", ok}});
  return ok;
}

void FilePreferenceStore::WaitForWrites() {
  if (handed_ > answered_) Take(writer_.Wait(handed_));
}

// Empty once any save has succeeded, even if a later one fails.
std::string FilePreferenceStore::SaveFailure() const { return saved_ ? "" : last_error_; }

bool FilePreferenceStore::Refused() {
  const std::string refused = Refusal();
  if (refused.empty() || !unsaved_) return false;
  last_error_ = refused;
  Log::Warning("preferences were not saved: " + refused);
  return true;
}

std::string FilePreferenceStore::Refusal() const {
  if (folder_.empty()) return "there is no save folder";
  return blocked_;
}

void FilePreferenceStore::HandOver() {
  handed_ = writer_.HandOver(WritePrefsText(values_));
  // Cleared before the write is done, so that a SetInt meanwhile marks a fresh change; Take sets
  // it back on failure.
  unsaved_ = false;
}

void FilePreferenceStore::TakeAnswers() {
  if (const std::optional<SnapshotWriter::Answer> answer = writer_.Take()) Take(*answer);
}

void FilePreferenceStore::Take(const SnapshotWriter::Answer& answer) {
  answered_ = answer.ticket;
  last_error_ = answer.error;
  if (answer.error.empty()) {
    saved_ = true;
    retry_wait_ = 0;
    retry_in_ = 0;
    return;
  }
  // No retry is armed here: Lock does not ask again once refused, so another try would fail the
  // same way.
  if (lock_refused_ && blocked_.empty()) {
    blocked_ = answer.error;
    unsaved_ = true;
    Log::Warning("preferences: " + answer.error + "; this run saves nothing");
    return;
  }
  Log::Warning("preferences were not saved: " + answer.error);
  // A newer snapshot on its way answers for this one.
  if (answer.ticket != handed_) return;
  unsaved_ = true;
  // Failures in a row wait 60, 120, 240, 480, 960 and 1920 frames, then 3600 instead of 3840. A
  // success starts over.
  retry_wait_ = retry_wait_ == 0 ? kFirstRetryFrames : std::min(2 * retry_wait_, kLastRetryFrames);
  retry_in_ = retry_wait_;
}

void FilePreferenceStore::Load() {
  const std::filesystem::path file = folder_ / kFileName;
  std::string text;
  const std::error_code error = files_.ReadFile(file, text);
  // No file, or no folder yet (a file in its place fails the first flush, with the reason).
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return;
  std::string problem;
  if (error) {
    problem = "cannot be read (" + error.message() + ")";
  } else if (std::optional<PrefsValues> values = ReadPrefsText(text, problem)) {
    values_ = std::move(*values);
    return;
  }
  // Another process's file is its own to mend.
  if (lock_refused_) {
    Log::Error("preferences: " + file.string() + " " + problem + "; the defaults apply");
    return;
  }
  std::string aside;
  std::error_code moved;
  // The damaged file has to leave its name before any save, because WriteFile renames over it. On
  // failure blocked_ makes Refusal stop the hand-overs.
  if (!SetAside(kFileName, aside, moved)) {
    blocked_ = file.string() + " " + problem + " and could not be set aside (" + moved.message() + ")";
    Log::Error("preferences: " + blocked_ + "; it stays as it is, the defaults apply and nothing will be saved");
    return;
  }
  Log::Error("preferences: " + file.string() + " " + problem + "; set aside as " + aside + ", the defaults apply");
}

bool FilePreferenceStore::SetAside(const std::filesystem::path& name, std::string& aside, std::error_code& error) {
  std::filesystem::path to;
  // Rename would replace an existing target, so a free number is sought first: with 1 and 2 taken,
  // the file becomes number 3.
  for (int n = 1; to.empty() || files_.Exists(to); ++n) to = folder_ / (kDamagedPrefix + std::to_string(n));
  error = files_.Rename(folder_ / name, to);
  if (!error) error = files_.SyncFolder(folder_);
  aside = to.filename().string();
  return !error;
}

// Cheap to call before each write: a held lock returns at once. A refusal is final for this store,
// even if the other process ends; other errors leave both fields unset, so the next write tries
// again.
std::string FilePreferenceStore::Lock() {
  if (lock_ >= 0 || lock_refused_) return lock_refused_ ? HeldElsewhere(folder_) : "";
  const std::error_code error = files_.LockFolder(folder_, lock_);
  if (error == std::errc::resource_unavailable_try_again) {
    lock_refused_ = true;
    return HeldElsewhere(folder_);
  }
  return error ? Failed("cannot lock", folder_ / kLockName, error) : "";
}

std::string FilePreferenceStore::WriteFile(const std::string& text) {
  const std::filesystem::path file = folder_ / kFileName;
  const std::filesystem::path temp = folder_ / kTempName;

  if (!files_.Exists(folder_)) {
    if (const std::error_code error = files_.MakeFolder(folder_)) return Failed("cannot make the folder", folder_, error);
  }
  // The lock comes before the temporary file is touched, which could otherwise be one that another
  // process is writing.
  if (std::string error = Lock(); !error.empty()) return error;
  // A temporary file is left by a crash, or planted: only its name goes, never what a link points to.
  if (files_.Exists(temp)) {
    // Removing fails on a folder, for one; renaming it still frees the name, which CreateFile
    // needs because it refuses an existing one.
    if (const std::error_code error = files_.Remove(temp)) {
      std::string aside;
      std::error_code moved;
      if (!SetAside(kTempName, aside, moved)) return Failed("cannot remove", temp, error);
    }
  }
  FileCalls::Handle handle = -1;
  if (const std::error_code error = files_.CreateFile(temp, handle)) return Failed("cannot create", temp, error);
  std::error_code error = files_.Write(handle, text);
  const char* step = "cannot write";
  if (!error) {
    error = files_.Sync(handle);
    step = "cannot sync";
  }
  // Close reports write errors some file systems keep until then.
  const std::error_code closed = files_.Close(handle);
  if (!error && closed) {
    error = closed;
    step = "cannot close";
  }
  if (error) {
    // The real file has not been touched yet, so dropping the temporary one leaves the previous
    // save whole.
    files_.Remove(temp);
    return Failed(step, temp, error);
  }
  if (const std::error_code renamed = files_.Rename(temp, file)) {
    files_.Remove(temp);
    return Failed("cannot replace", file, renamed);
  }
  // Until the folder is synced the rename may not survive a power cut.
  if (const std::error_code synced = files_.SyncFolder(folder_)) return Failed("cannot sync the folder", folder_, synced);
  return {};
}

}  // namespace engine
