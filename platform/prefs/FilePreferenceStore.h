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
  // After a failed flush, frame ends try again after this many frames, twice as many
  // after each further failure up to the last wait, so that a save the disk refused once
  // lands without waiting for another write, and a disk that stays full is not hammered.
  static constexpr int kFirstRetryFrames = 60;
  static constexpr int kLastRetryFrames = 3600;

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
  int retry_wait_ = 0;               // frames between tries of a failed flush; 0 while none failed
  int retry_in_ = 0;                 // frame ends until the next try
  std::string blocked_;              // why flushes must not touch the file, when they must not
};

}  // namespace engine
