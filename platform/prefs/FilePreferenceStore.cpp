#include "platform/prefs/FilePreferenceStore.h"

#include <algorithm>
#include <utility>

#include "platform/core/Services.h"
#include "platform/core/EventStream.h"
#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<PreferenceStore> PreferenceStore::MakeDefault() {
  return std::make_unique<FilePreferenceStore>(std::filesystem::path());
}

void PreferenceFlushSystem::RunPhase(FramePhase, World&) { Services::Get<PreferenceStore>().EndFrame(); }

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, FileCalls& files)
    : folder_(std::move(folder)), files_(files) {
  if (!folder_.empty()) Load();
}

FilePreferenceStore::~FilePreferenceStore() {
  if (unsaved_ && !folder_.empty()) Flush();
}

int FilePreferenceStore::GetInt(std::string_view key, int default_value) const {
  const auto found = values_.find(key);
  return found == values_.end() ? default_value : found->second;
}

bool FilePreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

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
  std::string error;
  if (unsaved_) error = WriteFile();
  const bool ok = error.empty();
  if (ok) {
    unsaved_ = false;
    retry_wait_ = 0;
  } else {
    Log::Warning("preferences were not saved: " + error);
    // Without a folder, or with a file that must not be written over, trying again cannot help.
    if (!folder_.empty() && blocked_.empty()) {
      retry_wait_ = retry_wait_ == 0 ? kFirstRetryFrames : std::min(2 * retry_wait_, kLastRetryFrames);
    }
  }
  retry_in_ = retry_wait_;
  if (EventStream::HasListeners()) EventStream::Emit("prefs-flush", {{"ok", ok}});
  return ok;
}

void FilePreferenceStore::EndFrame() {
  if (written_since_flush_ || (retry_in_ > 0 && --retry_in_ == 0)) Flush();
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
  SetAside(problem);
}

void FilePreferenceStore::SetAside(const std::string& problem) {
  const std::filesystem::path file = folder_ / kFileName;
  std::filesystem::path aside;
  for (int n = 1; aside.empty() || files_.Exists(aside); ++n) aside = folder_ / (kDamagedPrefix + std::to_string(n));
  std::error_code error = files_.Rename(file, aside);
  if (!error) error = files_.SyncFolder(folder_);
  if (error) {
    blocked_ = file.string() + " " + problem + " and could not be set aside (" + error.message() + ")";
    Log::Error("preferences: " + blocked_ + "; it stays as it is, the defaults apply and nothing will be saved");
    return;
  }
  Log::Error("preferences: " + file.string() + " " + problem + "; set aside as " + aside.filename().string() +
             ", the defaults apply");
}

std::string FilePreferenceStore::WriteFile() {
  if (folder_.empty()) return "there is no save folder";
  if (!blocked_.empty()) return blocked_;
  const std::filesystem::path file = folder_ / kFileName;
  const std::filesystem::path temp = folder_ / kTempName;
  auto failed = [](const char* step, const std::filesystem::path& path, const std::error_code& error) {
    return std::string(step) + " " + path.string() + ": " + error.message();
  };

  if (!files_.Exists(folder_)) {
    if (const std::error_code error = files_.MakeFolder(folder_)) return failed("cannot make the folder", folder_, error);
  }
  FileCalls::Handle handle = -1;
  if (const std::error_code error = files_.OpenForWriting(temp, handle)) return failed("cannot create", temp, error);
  const std::string text = WritePrefsText(values_);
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
    files_.Remove(temp);
    return failed(step, temp, error);
  }
  if (const std::error_code renamed = files_.Rename(temp, file)) {
    files_.Remove(temp);
    return failed("cannot replace", file, renamed);
  }
  // Until the folder is synced the rename may not survive a power cut.
  if (const std::error_code synced = files_.SyncFolder(folder_)) return failed("cannot sync the folder", folder_, synced);
  return {};
}

}  // namespace engine
