#pragma once
// The preference store as one file in the save folder (PrefsFile.h has its format).
//
// A flush never loses the previous state: it writes a temporary file, syncs it, renames
// it over the old one and syncs the folder, so after a crash or a power cut at any point
// the file holds either every old value or every new one. A file that is damaged or
// cannot be read is set aside under a new name and logged, and the defaults apply; if it
// cannot be set aside, nothing is written over it and every flush fails.

#include <filesystem>
#include <string>

#include "platform/prefs/FileCalls.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFile.h"

namespace engine {

class FilePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.txt";
  static constexpr const char* kTempName = "prefs.txt.tmp";
  static constexpr const char* kDamagedPrefix = "prefs.txt.damaged-";  // then 1, 2, ...

  // Reads the folder's file at once. An empty folder keeps the values in memory only;
  // its flushes fail. A missing folder is made at the first flush.
  explicit FilePreferenceStore(std::filesystem::path folder, FileCalls& files = RealFileCalls());
  // Flushes what is not yet written.
  ~FilePreferenceStore() override;
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  int GetInt(std::string_view key, int default_value = 0) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  bool Flush() override;
  void EndFrame() override;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void Load();
  void SetAside(const std::string& problem);
  // The error's description, empty on success.
  std::string WriteFile();

  std::filesystem::path folder_;
  FileCalls& files_;
  PrefsValues values_;
  bool unsaved_ = false;             // memory holds changes the disk has not
  bool written_since_flush_ = false;
  std::string blocked_;              // why flushes must not touch the file, when they must not
};

}  // namespace engine
