// The save folder as an attacker or an accident leaves it: links, pipes, devices, folders
// and huge files where the store reads or writes, and a second process on the folder.
// None may hang the game, write anywhere but the folder's own files, or read without end.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/FileAnalytics.h"
#include "platform/prefs/FilePreferenceStore.h"
#include "support/EventRecorder.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::EventRecorder;
using test::ScratchFolder;

const std::string kVictimText = WritePrefsText({{"level", 9}});

// Ends the test binary rather than letting a pipe or a device hang it.
struct Deadline {
  Deadline() { ::alarm(30); }
  ~Deadline() { ::alarm(0); }
};

struct Planted {
  const char* what;
  const char* name;  // in the save folder
  // Plants it at `at`; `victim` is a file outside the folder that must stay as it is.
  void (*plant)(const fs::path& at, const fs::path& victim);
};

void Fifo(const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }
void LinkToVictim(const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }
void HardLinkToVictim(const fs::path& at, const fs::path& victim) { fs::create_hard_link(victim, at); }
void LinkToZero(const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }
void Folder(const fs::path& at, const fs::path&) { fs::create_directory(at); }
void Oversize(const fs::path& at, const fs::path&) {
  std::ofstream(at) << WritePrefsText({{"level", 9}});
  fs::resize_file(at, FileCalls::kMaxFileBytes + 1);
}

bool OwnRegularFile(const fs::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
         (info.st_mode & 0077) == 0;
}

// What the store reads: anything but a regular file of at most the limit is set aside,
// named in the log, and the defaults apply. A hard link reads as it is (writing goes
// through a rename, which never touches the other name).
TEST(FilePreferenceStoreOddFiles, WhatIsNotASaveIsSetAsideAndEverySaveLandsInAFileOfItsOwn) {
  const Planted cases[] = {
      {"a named pipe", FilePreferenceStore::kFileName, Fifo},
      {"a link elsewhere", FilePreferenceStore::kFileName, LinkToVictim},
      {"a link to /dev/zero", FilePreferenceStore::kFileName, LinkToZero},
      {"a folder", FilePreferenceStore::kFileName, Folder},
      {"a file past the limit", FilePreferenceStore::kFileName, Oversize},
      {"a hard link elsewhere", FilePreferenceStore::kFileName, HardLinkToVictim},
      {"a named pipe", FilePreferenceStore::kTempName, Fifo},
      {"a link elsewhere", FilePreferenceStore::kTempName, LinkToVictim},
      {"a link to /dev/zero", FilePreferenceStore::kTempName, LinkToZero},
      {"a hard link elsewhere", FilePreferenceStore::kTempName, HardLinkToVictim},
      {"a folder", FilePreferenceStore::kTempName, Folder},
      {"a named pipe", kLockName, Fifo},
      {"a link elsewhere", kLockName, LinkToVictim},
  };
  for (const Planted& planted : cases) {
    SCOPED_TRACE(std::string(planted.what) + " at " + planted.name);
    const Deadline deadline;
    ScratchFolder folder;
    const fs::path save = folder.Path() / "save";
    const fs::path victim = folder.Path() / "victim";
    fs::create_directory(save);
    std::ofstream(victim) << kVictimText;
    planted.plant(save / planted.name, victim);
    const bool read_whole = planted.plant == HardLinkToVictim;
    const bool at_file = std::string(planted.name) == FilePreferenceStore::kFileName;

    EventRecorder events;
    {
      FilePreferenceStore store(save);
      if (at_file && !read_whole) {
        ASSERT_EQ(events.Log("error").size(), 1u);
        EXPECT_NE(events.Log("error")[0].find((save / planted.name).string()), std::string::npos);
        EXPECT_NE(events.Log("error")[0].find("set aside as prefs.txt.damaged-1"), std::string::npos)
            << events.Log("error")[0];
        EXPECT_FALSE(store.HasKey("level")) << "the defaults apply";
      } else {
        EXPECT_EQ(events.Log("error"), std::vector<std::string>{});
      }
      EXPECT_FALSE(store.FolderHeldElsewhere());
      store.SetInt("coins", 3);
      EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(ScratchFolder::Read(victim), kVictimText) << "nothing outside the folder is written";
    EXPECT_TRUE(OwnRegularFile(save / FilePreferenceStore::kFileName));
    EXPECT_FALSE(fs::exists(fs::symlink_status(save / FilePreferenceStore::kTempName)));
    const FilePreferenceStore again(save);
    EXPECT_EQ(again.GetInt("coins"), 3);
    EXPECT_EQ(events.Log("warning"), std::vector<std::string>{});
  }
}

// Analytics only appends, and only to a regular file of its own.
TEST(FileAnalyticsOddFiles, WhatIsNotAFileOfOursIsSetAsideAndANewOneBegun) {
  const Planted cases[] = {
      {"a named pipe", FileAnalytics::kFileName, Fifo},
      {"a link elsewhere", FileAnalytics::kFileName, LinkToVictim},
      {"a link to /dev/zero", FileAnalytics::kFileName, LinkToZero},
      {"a hard link elsewhere", FileAnalytics::kFileName, HardLinkToVictim},
      {"a folder", FileAnalytics::kFileName, Folder},
  };
  for (const Planted& planted : cases) {
    SCOPED_TRACE(planted.what);
    const Deadline deadline;
    ScratchFolder folder;
    const fs::path save = folder.Path() / "save";
    const fs::path victim = folder.Path() / "victim";
    fs::create_directory(save);
    std::ofstream(victim) << kVictimText;
    planted.plant(save / planted.name, victim);
    EventRecorder events;
    FileAnalytics(save).LogEvent("Level 1 Complete ");
    EXPECT_EQ(ScratchFolder::Read(victim), kVictimText);
    const fs::path file = save / FileAnalytics::kFileName;
    EXPECT_TRUE(OwnRegularFile(file));
    EXPECT_EQ(ScratchFolder::Read(file), R"({"kind":"log","text":"Level 1 Complete "})" "\n");
    ASSERT_EQ(events.Log("error").size(), 1u);
    EXPECT_NE(events.Log("error")[0].find("set aside as analytics.jsonl.damaged-1"), std::string::npos);
    EXPECT_EQ(events.Log("warning"), std::vector<std::string>{});
  }
}

// A child holds the folder; the parent's store reads its saves, says so and saves
// nothing until the child is gone.
TEST(FilePreferenceStoreOddFiles, ASecondProcessOnTheFolderReadsButSavesNothing) {
  ScratchFolder folder;
  int ready[2];
  int done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FilePreferenceStore store(folder.Path());
    store.SetInt("level", 4);
    const bool flushed = store.Flush();
    (void)!::write(ready[1], flushed ? "y" : "n", 1);
    char byte = 0;
    (void)!::read(done[0], &byte, 1);
    store.SetInt("level", 5);
    ::_exit(store.Flush() ? 0 : 1);
  }
  // A child that dies reads as the end of its pipe, never as a wait.
  ::close(ready[1]);
  ::close(done[0]);
  char flushed = 0;
  ASSERT_EQ(::read(ready[0], &flushed, 1), 1);
  EXPECT_EQ(flushed, 'y');
  {
    EventRecorder events;
    FilePreferenceStore second(folder.Path());
    EXPECT_TRUE(second.FolderHeldElsewhere());
    EXPECT_EQ(second.GetInt("level"), 4) << "it reads what the first saved";
    ASSERT_EQ(events.Log("warning").size(), 1u);
    EXPECT_NE(events.Log("warning")[0].find("another process is using the save folder"), std::string::npos);
    second.SetInt("level", 100);
    EXPECT_FALSE(second.Flush());
    for (int frame = 0; frame < 4000; ++frame) second.EndFrame();
    EXPECT_NE(second.SaveFailure().find("another process"), std::string::npos);
  }
  (void)!::write(done[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the first process saves on, its lock untouched";
  FilePreferenceStore after(folder.Path());
  EXPECT_EQ(after.GetInt("level"), 5);
  EXPECT_FALSE(after.FolderHeldElsewhere()) << "the lock goes with its process";
  ::close(ready[0]);
  ::close(done[1]);
}

}  // namespace
}  // namespace engine
