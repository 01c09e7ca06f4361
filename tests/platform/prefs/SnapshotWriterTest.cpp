// The store's writer thread, through a disk whose file syncs wait at a gate: the frame
// goes on while a write waits, only the newest of the snapshots handed over meanwhile is
// written, and a store that goes (as the game quits) first finishes its write.

#include "platform/prefs/SnapshotWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SimulatedDisk.h"
#include "platform/prefs/FilePreferenceStore.h"
#include "support/EventRecorder.h"

namespace engine {
namespace {

using test::SimulatedDisk;

const std::filesystem::path kSave = "/save";

// Passes each file call on to the simulated disk and holds back only the sync of a file; a
// folder's sync goes straight through. Close and Open without a handle move the gate, while Close
// with a handle is the file call.
class GatedDisk final : public FileCalls {
 public:
  explicit GatedDisk(SimulatedDisk& disk) : disk_(disk) {}

  // Until Open, each sync of a file waits; `syncs` counts the syncs begun.
  void Close() {
    const std::lock_guard lock(mutex_);
    open_ = false;
  }
  void Open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    // One condition variable serves both held syncs and AwaitSyncs, so all waiters are woken and
    // each checks its own condition.
    changed_.notify_all();
  }
  // The count runs from the gate's making and is never reset. There is no time limit: a sync that
  // never begins leaves the test hanging here.
  void AwaitSyncs(int syncs) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return syncs_ >= syncs; });
  }
  int Syncs() {
    const std::lock_guard lock(mutex_);
    return syncs_;
  }

  std::error_code Sync(Handle handle) override {
    {
      std::unique_lock lock(mutex_);
      // Counted before the wait, so AwaitSyncs(1) returns while that sync is still held.
      ++syncs_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
    }
    return disk_.Sync(handle);
  }
  std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) override {
    return disk_.ReadFile(file, contents);
  }
  bool Exists(const std::filesystem::path& path) override { return disk_.Exists(path); }
  std::error_code MakeFolder(const std::filesystem::path& folder) override { return disk_.MakeFolder(folder); }
  std::error_code CreateFile(const std::filesystem::path& file, Handle& handle) override {
    return disk_.CreateFile(file, handle);
  }
  std::error_code Write(Handle handle, std::string_view bytes) override { return disk_.Write(handle, bytes); }
  std::error_code Close(Handle handle) override { return disk_.Close(handle); }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return disk_.Rename(from, to);
  }
  std::error_code SyncFolder(const std::filesystem::path& folder) override { return disk_.SyncFolder(folder); }
  std::error_code Remove(const std::filesystem::path& file) override { return disk_.Remove(file); }
  std::error_code LockFolder(const std::filesystem::path& folder, Handle& lock) override {
    return disk_.LockFolder(folder, lock);
  }
  void Unlock(Handle lock) override { disk_.Unlock(lock); }

 private:
  SimulatedDisk& disk_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  int syncs_ = 0;
};

TEST(SnapshotWriter, FramesGoOnWhileAWriteWaitsAndOnlyTheNewestWaitingSnapshotIsWritten) {
  SimulatedDisk disk;
  disk.Put(kSave / FilePreferenceStore::kFileName, WritePrefsText({{"coins", 0}}));
  GatedDisk gated(disk);
  test::EventRecorder events;
  FilePreferenceStore store(kSave, gated);
  gated.Close();
  store.SetInt("coins", 1);
  store.EndFrame();
  // Once the first sync has begun, the writer is surely busy with coins 1. Without this wait a
  // later snapshot could replace that one before it is picked up, and the count of two syncs below
  // would not hold.
  gated.AwaitSyncs(1);
  // The disk holds the first write up; these frames end all the same.
  for (int coins = 2; coins <= 5; ++coins) {
    store.SetInt("coins", coins);
    EXPECT_TRUE(store.FlushWithoutWaiting());
    store.EndFrame();
  }
  EXPECT_EQ(gated.Syncs(), 1);
  gated.Open();
  store.WaitForWrites();
  EXPECT_EQ(gated.Syncs(), 2) << "the first write, then the newest snapshot alone";
  // With false, unsynced entry changes are lost as well as unsynced data, so 5 is read back only
  // if both the file and its folder were synced.
  disk.PowerCut(false);
  EXPECT_EQ(FilePreferenceStore(kSave, disk).GetInt("coins"), 5);
  EXPECT_EQ(events.Log("warning"), std::vector<std::string>{});
  EXPECT_EQ(store.SaveFailure(), "");
}

TEST(SnapshotWriter, AStoreThatGoesFinishesTheWriteItHandedOver) {
  SimulatedDisk disk;
  GatedDisk gated(disk);
  // Declared outside the block, so that it can be joined after the store is gone.
  std::thread opener;
  {
    FilePreferenceStore store(kSave, gated);
    gated.Close();
    store.SetInt("level", 7);
    store.EndFrame();
    gated.AwaitSyncs(1);
    // No EndFrame follows, so level 8 reaches the disk only if the store's destructor sees to it,
    // while the write of 7 is still held.
    store.SetInt("level", 8);
    // The disk lets the write through only once the store is going.
    opener = std::thread([&gated] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gated.Open();
    });
  }
  // A thread still joinable when destroyed would end the program.
  opener.join();
  disk.PowerCut(false);
  EXPECT_EQ(FilePreferenceStore(kSave, disk).GetInt("level"), 8);
}

TEST(SnapshotWriter, EveryHandedOverSnapshotIsAnsweredInTicketOrder) {
  std::vector<std::string> written;
  std::uint64_t last = 0;
  {
    // The returned string is the write's error, empty for success. The list it fills is declared
    // outside the block, so it outlives the writer and is read only after the writer has gone.
    SnapshotWriter writer([&written](const std::string& snapshot) {
      written.push_back(snapshot);
      return snapshot == "bad" ? std::string("refused") : std::string();
    });
    EXPECT_FALSE(writer.Take().has_value());
    const std::uint64_t bad = writer.HandOver("bad");
    const SnapshotWriter::Answer answer = writer.Wait(bad);
    EXPECT_EQ(answer.ticket, bad);
    EXPECT_EQ(answer.error, "refused");
    EXPECT_FALSE(writer.Take().has_value()) << "a waited-for answer is taken";
    // Whether "a" and "b" are written or replaced depends on timing, so only the first and last
    // snapshots are checked below.
    for (const char* snapshot : {"a", "b", "c"}) last = writer.HandOver(snapshot);
    EXPECT_EQ(writer.Wait(last).ticket, last);
    last = writer.HandOver("at the end");
  }
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), "bad");
  EXPECT_EQ(written.back(), "at the end") << "the writer's end writes what was handed over";
  // Each snapshot handed over takes a ticket, written or not: "bad" 1, then "a", "b", "c" 2 to 4,
  // and the last one 5.
  EXPECT_EQ(last, 5u);
}

}  // namespace
}  // namespace engine
