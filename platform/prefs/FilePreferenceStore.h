#pragma once
// The preference store as one file in the save folder (PrefsFile.h has its format).
//
// A flush never loses the previous state: it writes a temporary file, syncs it, renames
// it over the old one and syncs the folder, so after a crash or a power cut at any point
// the file holds either every old value or every new one. The write runs on a thread of
// its own (SnapshotWriter): a frame end or FlushWithoutWaiting() hands over a copy of the
// values and goes on; a Flush() waits for it. A file that is damaged, cannot be read, or is not a regular file
// of at most FileCalls::kMaxFileBytes is set aside under a new name and logged, and the
// defaults apply; if it cannot be set aside, nothing is written over it and every flush
// fails. The store holds the folder's lock while it lives: a second store on the folder
// (another process) reads the values but saves nothing.

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/prefs/FileCalls.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/prefs/SnapshotWriter.h"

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
  // Flushes what is not yet written and waits for it.
  ~FilePreferenceStore() override;
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  int GetInt(std::string_view key, int default_value = 0) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  bool Flush() override;
  bool FlushWithoutWaiting() override;
  void EndFrame() override;
  void WaitForWrites() override;
  std::string SaveFailure() const override;

  const std::filesystem::path& Folder() const { return folder_; }
  // Another process held the folder's lock when this store first needed it.
  bool FolderHeldElsewhere() const { return lock_refused_; }

 private:
  void Load();
  // Moves `name` in the folder out of the way; false, with `error` set, when it cannot be.
  bool SetAside(const std::filesystem::path& name, std::string& aside, std::error_code& error);
  // The error when there is one before any write: no folder, or a file not to be written over.
  std::string Refusal() const;
  // Changes that cannot be written are a failed save, logged.
  bool Refused();
  void HandOver();
  // A flush without waiting, once the writer's answers are taken.
  bool HandOverChanges();
  void Take(const SnapshotWriter::Answer& answer);
  void TakeAnswers();
  // The writer thread's part: the error's description, empty on success.
  std::string WriteFile(const std::string& text);
  std::string Lock();

  std::filesystem::path folder_;
  FileCalls& files_;
  PrefsValues values_;
  bool unsaved_ = false;             // memory holds changes not handed to the writer, or not written
  bool written_since_flush_ = false;
  int retry_wait_ = 0;               // frames between tries of a failed flush; 0 while none failed
  int retry_in_ = 0;                 // frame ends until the next try
  std::string blocked_;              // why flushes must not touch the file, when they must not
  std::uint64_t handed_ = 0;         // the newest snapshot's ticket
  std::uint64_t answered_ = 0;       // the newest ticket whose answer was taken
  std::string last_error_;           // of the newest answer or refusal
  bool saved_ = false;               // some answer taken was a success

  // The writer thread's own, and the main thread's only before the first hand-over and
  // after the writer has ended.
  FileCalls::Handle lock_ = -1;
  std::atomic<bool> lock_refused_ = false;

  // Last, so that it ends, with everything handed over written, before the rest goes.
  SnapshotWriter writer_;
};

}  // namespace engine
