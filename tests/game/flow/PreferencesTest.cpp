/*
 * Checks how the player's progress is loaded and saved, and what happens when the save is damaged.
 * Preferences loads from whichever store is installed when its instance is first asked for, and a
 * change writes all its values back. The tests therefore install their store before touching
 * Preferences, and the fixture resets the singletons around them. One test records the exact calls
 * to the store; another uses a real folder on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "platform/core/Services.h"
#include "platform/prefs/FilePreferenceStore.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Remembers every call in order, over values held in memory.
class RecordingStore final : public engine::PreferenceStore {
 public:
  // The list belongs to the test, which still has to read it after the store itself has been
  // handed to Services. HasKey and EndFrame leave no entry in it.
  explicit RecordingStore(std::vector<std::string>& calls) : calls_(calls) {}
  int GetInt(std::string_view key, int default_value) const override {
    calls_.push_back("get " + std::string(key));
    // A key that was not set gives the caller's default, so an empty store behaves like a first
    // launch.
    return values_.contains(std::string(key)) ? values_.at(std::string(key)) : default_value;
  }
  bool HasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
  void SetInt(std::string_view key, int value) override {
    calls_.push_back("set " + std::string(key) + " " + std::to_string(value));
    values_[std::string(key)] = value;
  }
  bool Flush() override {
    calls_.push_back("flush");
    return true;
  }
  void EndFrame() override {}

 private:
  std::vector<std::string>& calls_;
  std::map<std::string, int> values_;
};

class Records : public testing::Test {
 protected:
  // The services go first, so that instances created later find the new, empty store.
  void SetUp() override {
    engine::Services::Reset();
    GameManager::ResetInstance();
    Preferences::ResetInstance();
  }
  void TearDown() override {
    Preferences::ResetInstance();
    engine::Services::Reset();
  }
};

TEST_F(Records, AFirstLaunchStartsAtLevelOneWithNoCoins) {
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_EQ(GameManager::Instance().GameStatus, std::nullopt);
  const Preferences& progress = Preferences::Instance();
  EXPECT_EQ(progress.Level(), 1);
  EXPECT_EQ(progress.Coins(), 0);
  // Starts at 1, unlike the other two flags; loading from an empty store has to keep these
  // defaults apart.
  EXPECT_EQ(progress._rateUs, 1);
  EXPECT_EQ(progress._ads, 0);
  EXPECT_EQ(progress._isRate, 0);
}

TEST_F(Records, LoadsOnceInItsKeyOrderAndEveryChangeWritesAllFiveThenFlushes) {
  std::vector<std::string> calls;
  engine::Services::Install<engine::PreferenceStore>(std::make_unique<RecordingStore>(calls));
  Preferences& progress = Preferences::Instance();
  // The second request has to return the loaded instance without reading again; a reload would put
  // five more entries in the list below.
  Preferences::Instance();
  EXPECT_EQ(calls, (std::vector<std::string>{"get israte", "get level", "get coins", "get rateUs", "get ads"}));
  calls.clear();
  // Changing the coins writes the level, the flags and the rest as well, in the order they are
  // read. Two changes make two full rounds of five writes and a flush, and the second round still
  // carries the 40 coins.
  progress.SetCoins(40);
  progress.SetLevel(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"set israte 0", "set level 1", "set coins 40", "set rateUs 1", "set ads 0",
                                             "flush", "set israte 0", "set level 3", "set coins 40", "set rateUs 1",
                                             "set ads 0", "flush"}));
}

TEST_F(Records, ADamagedSaveFileGivesTheDefaultsAndTheNextSaveWritesAGoodOne) {
  // A random number in the name keeps parallel or aborted runs out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("momsday-flow-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the store opens the folder.
  std::ofstream(folder / engine::FilePreferenceStore::kFileName) << "momsday-prefs 1\n7 level\nend 1 00000000\n";
  engine::Services::Install<engine::PreferenceStore>(std::make_unique<engine::FilePreferenceStore>(folder));

  Preferences& progress = Preferences::Instance();
  EXPECT_EQ(progress.Level(), 1);
  progress.SetLevel(2);
  // As a host does: the old store's writes land and its lock goes before the new one reads.
  engine::Services::Install<engine::PreferenceStore>(nullptr);
  engine::Services::Install<engine::PreferenceStore>(std::make_unique<engine::FilePreferenceStore>(folder));
  // Read straight from the new store, so the 2 has to come from the rewritten file and not from
  // the Preferences instance in memory.
  EXPECT_EQ(engine::Services::Get<engine::PreferenceStore>().GetInt("level", 0), 2);
  EXPECT_TRUE(fs::exists(folder / (std::string(engine::FilePreferenceStore::kDamagedPrefix) + "1")))
      << "the damaged file is set aside, not lost";
  // The store has to let go of its files before the folder is removed.
  engine::Services::Reset();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace game
