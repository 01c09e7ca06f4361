/*
 * Runs the preference store against a simulated disk that can refuse, stop or lose power at a
 * chosen call, and against real folders, some shared with a child process that gets killed. The
 * simulated tests mostly seed a file with Put, set values through a store, save by Flush or
 * EndFrame, then cut the power and let a fresh store on the same disk show what lasted. Faults are
 * set by call number on the disk's running count, so they rely on a store that opens an intact
 * file making no counted call. EventRecorder collects the events and log lines the expectations
 * compare.
 */
#include "platform/prefs/FilePreferenceStore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "SimulatedDisk.h"
#include "platform/core/Services.h"
#include "support/EventRecorder.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using test::EventRecorder;
using test::ScratchFolder;
using test::SimulatedDisk;

const std::filesystem::path kSave = "/save";
const std::filesystem::path kFile = kSave / FilePreferenceStore::kFileName;
constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

// The two sets share coins and level with different values, and Mummy is only in the second, so a
// mixture such as coins 25 with level 2 equals neither and shows up as a torn save.
const PrefsValues kOld = {{"coins", 10}, {"level", 2}};
const PrefsValues kNew = {{"Mummy", 2}, {"coins", 25}, {"level", 3}};

void Write(PreferenceStore& store, const PrefsValues& values) {
  for (const auto& [key, value] : values) store.SetInt(key, value);
}

// What a store made now finds of the keys of kOld and kNew.
PrefsValues Found(const PreferenceStore& store) {
  // Absent keys are left out rather than filled with a default, so an empty store compares equal
  // to PrefsValues{}. Keys in both sets are visited twice and get the same value.
  PrefsValues found;
  for (const PrefsValues* values : {&kOld, &kNew}) {
    for (const auto& [key, value] : *values) {
      if (store.HasKey(key)) found[key] = store.GetInt(key);
    }
  }
  return found;
}

bool SetAsideAny(const SimulatedDisk& disk) {
  for (const std::string& name : disk.Names(kSave)) {
    if (name.starts_with(FilePreferenceStore::kDamagedPrefix)) return true;
  }
  return false;
}

TEST(FilePreferenceStore, KeepsValuesAcrossStoresWithDefaultsForMissingKeys) {
  ScratchFolder folder;
  {
    // Neither level of this path exists yet, so the first save has to make both. The block ends
    // this store before another one opens the folder.
    FilePreferenceStore store(folder.Path() / "new" / "folder");
    EXPECT_EQ(store.GetInt("level", 1), 1);
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("level", 4);
    store.SetInt("coins", -20);
    EXPECT_EQ(store.GetInt("level", 1), 4);
    EXPECT_TRUE(store.Flush());
  }
  const FilePreferenceStore again(folder.Path() / "new" / "folder");
  // The default passed here is 1, so a 4 can only have come from the file.
  EXPECT_EQ(again.GetInt("level", 1), 4);
  EXPECT_EQ(again.GetInt("coins"), -20);
  EXPECT_EQ(again.GetInt("Mummy"), 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "new" / "folder")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives names in no particular order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"prefs.txt", kLockName})) << "the temporary file is gone";
}

TEST(FilePreferenceStore, EveryWriteAndFlushIsAnEventAndAnUnchangedValueWritesNothing) {
  SimulatedDisk disk;
  disk.Put(kFile, WritePrefsText(kOld));
  FilePreferenceStore store(kSave, disk);
  EventRecorder events;
  // Setting the value the file already holds still raises a prefs event, but must leave nothing to
  // save; the flush below returns true without one counted disk call.
  store.SetInt("coins", 10);
  const int changes = disk.Changes();
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(disk.Changes(), changes) << "the disk already holds it";
  store.SetInt("coins", 11);
  EXPECT_TRUE(store.Flush());
  EXPECT_GT(disk.Changes(), changes);
  EXPECT_EQ(events.Named("prefs"), (std::vector<EventFields>{{{"key", "coins"}, {"value", 10}},
                                                             {{"key", "coins"}, {"value", 11}}}));
  EXPECT_EQ(events.Named("prefs-flush"), (std::vector<EventFields>{{{"ok", true}}, {{"ok", true}}}));
}

TEST(FilePreferenceStore, AFrameWithWritesEndsWithThemOnTheDisk) {
  SimulatedDisk disk;
  Services::Install<PreferenceStore>(std::make_unique<FilePreferenceStore>(kSave, disk));
  World world;
  PreferenceFlushSystem flush;
  world.AddSystem(FramePhase::EndOfFrame, &flush);
  EventRecorder events;

  world.BeginFrame(kFrame);
  Services::Get<PreferenceStore>().SetInt("level", 5);
  // SetInt alone puts nothing on the disk; the save belongs to the end of the frame.
  EXPECT_EQ(disk.Contents(kFile), std::nullopt);
  world.RunFrame();
  // The save begun by the frame end must be finished before the power is cut, or the result would
  // depend on timing.
  Services::Get<PreferenceStore>().WaitForWrites();
  // This cut keeps only what was synced, so finding level 5 afterwards proves that both the data
  // and the file's name reached the disk.
  disk.PowerCut(false);
  EXPECT_EQ(FilePreferenceStore(kSave, disk).GetInt("level"), 5);

  world.Step(kFrame);
  EXPECT_EQ(events.Named("prefs-flush").size(), 1u) << "a frame without writes flushes nothing";
  // The world was given the address of a local system and the installed store works on the local
  // disk, so both are taken out before the test's locals go.
  world.RemoveSystem(&flush);
  Services::Install<PreferenceStore>(nullptr);
}

TEST(FilePreferenceStore, WithoutASaveFolderValuesLiveInMemoryAndFlushesFail) {
  EventRecorder events;
  const std::unique_ptr<PreferenceStore> store = PreferenceStore::MakeDefault();
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(events.Named("prefs-flush"), (std::vector<EventFields>{{{"ok", false}}}));
  EXPECT_EQ(events.Log("warning"), std::vector<std::string>{"preferences were not saved: there is no save folder"});
}

// --- Damaged files ------------------------------------------------------------------

TEST(FilePreferenceStore, ADamagedFileIsSetAsideUnderTheNextFreeNameAndTheDefaultsApply) {
  SimulatedDisk disk;
  // The first 30 characters are a valid beginning with the rest gone, which the store must report
  // as cut short instead of loading part of it.
  const std::string damaged = WritePrefsText(kOld).substr(0, 30);
  disk.Put(kFile, damaged);
  // With damaged-1 taken, the file must go to damaged-2 and leave the older one as it was.
  disk.Put(kSave / "prefs.txt.damaged-1", "older damage");
  EventRecorder events;
  FilePreferenceStore store(kSave, disk);
  EXPECT_EQ(store.GetInt("level", 1), 1);
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(disk.Contents(kSave / "prefs.txt.damaged-2"), damaged);
  EXPECT_EQ(disk.Contents(kSave / "prefs.txt.damaged-1"), "older damage");
  EXPECT_EQ(disk.Contents(kFile), std::nullopt);
  EXPECT_EQ(events.Log("error"), std::vector<std::string>{"preferences: /save/prefs.txt is cut short; set aside as "
                                                          "prefs.txt.damaged-2, the defaults apply"});

  store.SetInt("level", 2);
  ASSERT_TRUE(store.Flush());
  // A set-aside is a rename, and a rename lasts through this cut only if its folder was synced by
  // then.
  disk.PowerCut(false);
  EXPECT_EQ(disk.Contents(kSave / "prefs.txt.damaged-2"), damaged) << "the set-aside survives a power cut";
  EXPECT_EQ(FilePreferenceStore(kSave, disk).GetInt("level"), 2);
}

TEST(FilePreferenceStore, AnUnreadableFileIsSetAsideToo) {
  SimulatedDisk disk;
  disk.Put(kFile, WritePrefsText(kOld));
  // Only reading fails; the entry and its bytes stay, so the rename still works and Contents can
  // show that the old save was kept whole under the new name.
  disk.FailReadsOf(kFile, std::errc::io_error);
  EventRecorder events;
  const FilePreferenceStore store(kSave, disk);
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(disk.Contents(kSave / "prefs.txt.damaged-1"), WritePrefsText(kOld));
  ASSERT_EQ(events.Log("error").size(), 1u);
  EXPECT_NE(events.Log("error")[0].find("cannot be read (Input/output error)"), std::string::npos);
}

TEST(FilePreferenceStore, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
  SimulatedDisk disk;
  disk.Put(kFile, "garbage");
  // Opening the store makes no counted call before the set-aside, so call 1 is that rename. The
  // fault covers this one call; later refusals to save are the store's own, as the disk would
  // accept them.
  disk.FailAt(1, std::errc::read_only_file_system);
  EventRecorder events;
  FilePreferenceStore store(kSave, disk);
  EXPECT_NE(events.Log("error").at(0).find("could not be set aside (Read-only file system)"), std::string::npos);
  store.SetInt("level", 3);
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  // 5000 frames is more than the longest retry wait of 3600, so a retry that was merely postponed
  // would show up as a third flush event.
  for (int frame = 0; frame < 5000; ++frame) store.EndFrame();
  EXPECT_EQ(events.Named("prefs-flush").size(), 2u) << "frame ends do not try again";
  EXPECT_EQ(store.GetInt("level"), 3) << "the game goes on with the value in memory";
  EXPECT_EQ(disk.Contents(kFile), "garbage");
  EXPECT_EQ(disk.Names(kSave), std::vector<std::string>{"prefs.txt"});
}

// --- Faults and crashes -------------------------------------------------------------

// The changes one flush of kNew over kOld makes.
int ChangesOfAFlush() {
  SimulatedDisk disk;
  disk.Put(kFile, WritePrefsText(kOld));
  FilePreferenceStore store(kSave, disk);
  Write(store, kNew);
  store.Flush();
  // The count runs from the making of the disk, but Put and opening an intact file add nothing to
  // it, so this is the cost of the flush alone.
  return disk.Changes();
}

// A full disk or an I/O error at any call of a flush, from a first start too (the folder
// made first), and whether the failing call took effect or not.
TEST(FilePreferenceStore, AFailingCallAnywhereInAFlushIsReportedAndTheChangesWait) {
  ASSERT_EQ(ChangesOfAFlush(), 6) << "open, write, sync, close, rename, sync the folder";
  for (const bool first_start : {false, true}) {
    // On a first start, making the folder is call 1 and every later call moves up by one, so the
    // rename is call 6 of 7 instead of 5 of 6.
    const int changes = 6 + (first_start ? 1 : 0);
    const int rename = 5 + (first_start ? 1 : 0);
    const std::optional<std::string> old_file = first_start ? std::nullopt : std::optional(WritePrefsText(kOld));
    for (const bool late : {false, true}) {
      for (const std::errc error : {std::errc::no_space_on_device, std::errc::io_error}) {
        for (int k = 1; k <= changes; ++k) {
          SCOPED_TRACE("call " + std::to_string(k) + ", " + std::make_error_code(error).message() +
                       (first_start ? ", first start" : "") + (late ? ", after the call took effect" : ""));
          EventRecorder events;
          SimulatedDisk disk;
          if (old_file) disk.Put(kFile, *old_file);
          FilePreferenceStore store(kSave, disk);
          Write(store, kNew);
          if (late) {
            disk.FailLateAt(k, error);
          } else {
            // The 7 matters only when call k is the write: that many bytes arrive before the
            // error, leaving a partly written temporary file.
            disk.FailAt(k, error, 7);
          }
          EXPECT_FALSE(store.Flush());
          EXPECT_EQ(events.Named("prefs-flush"), (std::vector<EventFields>{{{"ok", false}}}));
          ASSERT_EQ(events.Log("warning").size(), 1u);
          EXPECT_NE(events.Log("warning")[0].find(std::make_error_code(error).message()), std::string::npos);
          EXPECT_EQ(Found(store), kNew);
          // With an existing folder, a plain failure at call 5 leaves the old file in place, while
          // a late failure at 5, or either kind at 6, comes after the new file has taken the name.
          const bool renamed = k > rename || (k == rename && late);
          if (!renamed) {
            EXPECT_EQ(disk.Contents(kFile), old_file) << "the old file is untouched";
          }
          // The power is cut on a copy, because the store goes on using the original disk for its
          // second flush.
          SimulatedDisk cut = disk;
          cut.PowerCut(false);
          const PrefsValues after_cut = Found(FilePreferenceStore(kSave, cut));
          // A rename is certain to last only once the folder is synced, so after one either set
          // may be found. When the folder sync itself fails late, at call 6, the new values are
          // already durable.
          EXPECT_TRUE(after_cut == (old_file ? kOld : PrefsValues{}) || (renamed && after_cut == kNew))
              << "a power cut after the failure keeps what was saved";

          EXPECT_TRUE(store.Flush()) << "the next flush tries again";
          disk.PowerCut(false);
          EXPECT_EQ(Found(FilePreferenceStore(kSave, disk)), kNew);
          // The temporary file of the failed try must be gone too, not only the values right.
          EXPECT_EQ(disk.Names(kSave), std::vector<std::string>{"prefs.txt"});
        }
      }
    }
  }
}

// A save the disk refused must not wait for the next write, which may never come before
// the process is killed.
TEST(FilePreferenceStore, AFailedFlushIsTriedAgainAtFrameEndsEachTimeLater) {
  SimulatedDisk disk;
  disk.Put(kFile, WritePrefsText(kOld));
  FilePreferenceStore store(kSave, disk);
  // A try whose first call fails costs one counted call, so seven faults make seven failed tries
  // and the eighth goes through.
  for (int open = 1; open <= 7; ++open) disk.FailAt(open, std::errc::no_space_on_device);
  EventRecorder events;
  store.SetInt("level", 3);
  std::vector<int> tried_at;
  for (int frame = 1; frame <= 20000; ++frame) {
    // A rise in the disk's count is how a try is noticed; the wait below makes sure its calls are
    // counted in the frame that started them.
    const int before = disk.Changes();
    store.EndFrame();
    store.WaitForWrites();
    if (disk.Changes() > before) tried_at.push_back(frame);
  }
  // The gaps are 60, 120, 240, 480, 960, 1920 and 3600: from frame 1 to 61, 181 and so on, with
  // the last doubling, 3840, held at 3600.
  EXPECT_EQ(tried_at, (std::vector<int>{1, 61, 181, 421, 901, 1861, 3781, 7381}))
      << "waits of 60 frames, doubling up to 3600";
  EXPECT_EQ(events.Named("prefs-flush").back(), (EventFields{{"ok", true}}));
  disk.PowerCut(false);
  EXPECT_EQ(FilePreferenceStore(kSave, disk).GetInt("level"), 3);

  const std::unique_ptr<PreferenceStore> in_memory = PreferenceStore::MakeDefault();
  in_memory->SetInt("level", 3);
  for (int frame = 1; frame <= 200; ++frame) in_memory->EndFrame();
  // The recorder hears every store: eight tries by the file store and a single failed one by the
  // store in memory make nine.
  EXPECT_EQ(events.Named("prefs-flush").size(), 9u) << "a store without a folder has nothing to try again";
}

// The process dies at every call of a flush, then the machine loses power, with the
// folder's entries written before the data or not: the file holds all the old values or
// all the new ones, and never reads as damaged. From a first start too (no folder yet).
TEST(FilePreferenceStore, ACrashAtAnyCallOfAFlushLeavesTheOldValuesOrTheNew) {
  for (const bool first_start : {false, true}) {
    const PrefsValues old_values = first_start ? PrefsValues{} : kOld;
    const int changes = ChangesOfAFlush() + (first_start ? 1 : 0);
    // The extra round, k = changes + 1, sets a stop that is never reached, so there the flush must
    // return true and its values must last.
    for (int k = 1; k <= changes + 1; ++k) {
      for (const bool entries_survive : {false, true}) {
        SCOPED_TRACE("stop at call " + std::to_string(k) + (first_start ? ", first start" : "") +
                     (entries_survive ? ", entries survive" : ""));
        EventRecorder events;
        SimulatedDisk disk;
        if (!first_start) disk.Put(kFile, WritePrefsText(kOld));
        {
          // The store lives in its own block so that it is gone before the power cut starts the
          // disk again; anything it still tried would meet a stopped disk.
          FilePreferenceStore store(kSave, disk);
          Write(store, kNew);
          disk.StopAt(k);
          const bool flushed = store.Flush();
          EXPECT_EQ(flushed, k > changes);
        }
        // With entries surviving, an unsynced rename lasts even where the data did not, so a flush
        // that renamed before syncing the file would leave an empty save here.
        disk.PowerCut(entries_survive);
        // The interrupted flush logs its own failure; clearing leaves only what the recovering
        // store reports.
        events.Clear();
        const PrefsValues after = Found(FilePreferenceStore(kSave, disk));
        EXPECT_TRUE(after == old_values || after == kNew) << "keys found: " << after.size();
        if (k > changes) {
          EXPECT_EQ(after, kNew) << "a flush that returned true survives a power cut";
        }
        EXPECT_FALSE(SetAsideAny(disk));
        EXPECT_EQ(events.Log("error"), std::vector<std::string>{});
      }
    }
  }
}

// A child writes generation after generation of every key, telling the parent after each
// flush; the parent kills it at a random point after a random number of flushes.
TEST(FilePreferenceStore, AProcessKilledMidFlushLeavesOneWholeGeneration) {
  ScratchFolder folder;
  const char* const keys[] = {"level", "coins", "rateUs", "ads", "israte", "Mummy"};
  // The fixed seed repeats the drawn counts and delays from run to run; where exactly the kill
  // lands still depends on scheduling.
  std::mt19937 random(20240611);
  int last = 0;
  for (int round = 0; round < 24; ++round) {
    int flushed[2];
    ASSERT_EQ(::pipe(flushed), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(flushed[0]);
      FilePreferenceStore store(folder.Path());
      // Each child carries on from the generation it finds and loops until it is killed. Every key
      // gets the same number, so two different numbers in one file mean a torn save.
      for (int generation = store.GetInt("level") + 1;; ++generation) {
        for (const char* key : keys) store.SetInt(key, generation);
        // The byte goes out only after Flush returned true, so each byte the parent reads stands
        // for a generation that must not be lost.
        if (store.Flush()) (void)!::write(flushed[1], "x", 1);
      }
    }
    ::close(flushed[1]);
    const int returned = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < returned; ++i) {
      char byte = 0;
      // The parent has closed its copy of the writing end, so a child that died gives a read of 0
      // here instead of a wait without end.
      ASSERT_EQ(::read(flushed[0], &byte, 1), 1) << "the child stopped flushing";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
    ::kill(child, SIGKILL);
    // The child is reaped before the folder is opened again, because its lock lasts as long as its
    // process.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(flushed[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    EventRecorder events;
    const FilePreferenceStore recovered(folder.Path());
    const int generation = recovered.GetInt("level");
    for (const char* key : keys) EXPECT_EQ(recovered.GetInt(key), generation) << key << ", round " << round;
    // If the last round ended at 7 and three bytes were read, 8, 9 and 10 were saved, so at least
    // 10 must be found. It may be more, since the child runs on until the kill.
    EXPECT_GE(generation, last + returned) << "a flush that returned was lost, round " << round;
    last = generation;
    EXPECT_EQ(events.Log("error"), std::vector<std::string>{}) << "nothing read as damaged";
  }
}

TEST(RealFileCalls, AFullDiskIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FileCalls& files = RealFileCalls();
  // This device refuses each write for lack of space, so the real write call meets a full disk
  // without one being filled.
  const FileCalls::Handle handle = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(files.Write(handle, "momsday-prefs 1\n"), std::errc::no_space_on_device);
  EXPECT_FALSE(files.Close(handle));
}

TEST(RealFileCalls, AFolderThatIsAFileFailsTheFlush) {
  ScratchFolder folder;
  EventRecorder events;
  // The unnamed stream closes at the end of the statement, so the file is in place before the
  // store looks at the path.
  std::ofstream(folder.Path() / "blocked") << "a file where the save folder should be";
  FilePreferenceStore store(folder.Path() / "blocked");
  store.SetInt("level", 2);
  EXPECT_FALSE(store.Flush());
  ASSERT_EQ(events.Log("warning").size(), 1u);
  // The flush must stop at the lock, before any file is made or set aside.
  EXPECT_NE(events.Log("warning")[0].find("cannot lock"), std::string::npos) << events.Log("warning")[0];
  EXPECT_EQ(events.Log("error"), std::vector<std::string>{}) << "no file to set aside";
}

}  // namespace
}  // namespace engine
