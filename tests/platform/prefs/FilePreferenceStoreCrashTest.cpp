// The store under crashes: each workload is played again and again, the process stopped
// at every change it makes to the disk in turn, and each stopped disk goes through many
// power cuts that leave different parts of the page cache behind. After each, a store
// opened on what survived must find every key at a value it held at a flush that may
// have reached the disk, and must go on saving. Recovery depends on nothing but the disk,
// so a cut that leaves a disk an earlier cut of the same stop left is not recovered again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "SimulatedDisk.h"
#include "platform/core/Log.h"
#include "platform/prefs/FilePreferenceStore.h"

namespace engine {
namespace {

using test::SimulatedDisk;
using testing::Contains;

const std::filesystem::path kSave = "/save";
const std::string kMarker = "after the crash";
const std::string kDamaged = "momsday-prefs 1\n3 lev";

struct Step {
  PrefsValues writes;
  int failing_call = 0;  // of this step's flush, from 1; 0 when none fails
  std::errc error{};
  bool late = false;  // the failing call happens all the same
};

struct Workload {
  const char* name;
  std::map<std::string, std::string> files;  // in the save folder at the start; none: a first start
  std::vector<Step> steps;
};

// The save a game makes first, then a mom, a level won, an unchanged write, odd keys and
// extreme values, coins spent.
std::vector<Step> APlaythrough() {
  return {{{{"level", 1}, {"coins", 0}, {"rateUs", 1}, {"ads", 0}, {"israte", 0}}},
          {{{"Mummy", 2}}},
          {{{"level", 2}, {"coins", 40}}},
          {{{"level", 2}}},
          {{{"two words", INT_MIN}, {"line\nbreak%", INT_MAX}, {"", -1}, {"momé 🏠", 7}}},
          {{{"coins", -5}, {"level", 3}, {"", 0}}}};
}

// Random writes to a few keys, each step one to three of them.
std::vector<Step> ALongPlay(unsigned seed, int steps) {
  const char* const keys[] = {"level", "coins", "Mummy", "ads", "two words", "line\nbreak%"};
  const int values[] = {INT_MIN, -1, 0, 1, 2, 3, 250, INT_MAX};
  std::mt19937 random(seed);
  std::vector<Step> made(static_cast<std::size_t>(steps));
  for (Step& step : made) {
    for (std::uint32_t n = random() % 3 + 1; n > 0; --n) step.writes[keys[random() % 6]] = values[random() % 8];
  }
  return made;
}

// Flushes whose last call, the sync of the folder, fails: their renames pile up unsynced.
std::vector<Step> AFolderThatWillNotSync() {
  std::vector<Step> made;
  for (int value = 1; value <= 6; ++value) made.push_back({{{"level", value}, {"coins", -value}}, 6, std::errc::io_error});
  made.push_back({{{"level", 7}}});
  made.push_back({{{"coins", 8}}});
  return made;
}

// A full disk or an I/O error at each call of a flush in turn, before or after the call
// took effect, each flush after it fine.
std::vector<Step> AFailingDisk() {
  std::vector<Step> made;
  int value = 0;
  for (const bool late : {false, true}) {
    for (const std::errc error : {std::errc::no_space_on_device, std::errc::io_error}) {
      for (int call = 1; call <= 6; ++call) {
        made.push_back({{{"coins", ++value}, {"level", value}}, call, error, late});
        made.push_back({{{"coins", ++value}}});
      }
    }
  }
  return made;
}

const std::vector<Workload>& Workloads() {
  static const std::vector<Workload> workloads = {
      {"a first start", {}, APlaythrough()},
      {"a long play", {{"prefs.txt", WritePrefsText({{"level", 4}, {"coins", 90}, {"Mummy", 1}})}}, ALongPlay(7, 40)},
      {"a failing disk", {{"prefs.txt", WritePrefsText({{"coins", 0}, {"level", 0}})}}, AFailingDisk()},
      {"a folder that will not sync", {{"prefs.txt", WritePrefsText({{"level", 0}})}}, AFolderThatWillNotSync()},
      {"a damaged file", {{"prefs.txt", kDamaged}}, APlaythrough()},
      {"a temporary file an earlier crash left",
       {{"prefs.txt", WritePrefsText({{"level", 5}})}, {"prefs.txt.tmp", "momsday-prefs 1\n" + std::string(3, '\0')}},
       ALongPlay(11, 8)},
  };
  return workloads;
}

std::set<std::string> KeysOf(const Workload& workload) {
  std::set<std::string> keys = {kMarker};
  for (const Step& step : workload.steps) {
    for (const auto& [key, value] : step.writes) keys.insert(key);
  }
  for (const auto& [name, text] : workload.files) {
    std::string problem;
    if (const auto values = ReadPrefsText(text, problem)) {
      for (const auto& [key, value] : *values) keys.insert(key);
    }
  }
  return keys;
}

PrefsValues Found(const PreferenceStore& store, const std::set<std::string>& keys) {
  PrefsValues found;
  for (const std::string& key : keys) {
    if (store.HasKey(key)) found[key] = store.GetInt(key);
  }
  return found;
}

// The failures a workload provokes are logged; the checks look at the disk instead.
struct QuietLog {
  QuietLog() { Log::SetEcho(false); }
  ~QuietLog() { Log::SetEcho(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

// A workload played until the process dies at change `stop_at` (0: it never does).
struct Played {
  SimulatedDisk disk;
  // Every state the file may hold after a power cut now: the last flush that returned
  // true, and each flush tried since.
  std::vector<PrefsValues> allowed;
};

Played Play(const Workload& workload, int stop_at) {
  Played run;
  PrefsValues memory;
  for (const auto& [name, text] : workload.files) {
    run.disk.Put(kSave / name, text);
    std::string problem;
    if (name == FilePreferenceStore::kFileName) memory = ReadPrefsText(text, problem).value_or(PrefsValues{});
  }
  run.allowed = {memory};
  if (stop_at > 0) run.disk.StopAt(stop_at);
  {
    const QuietLog quiet;
    FilePreferenceStore store(kSave, run.disk);
    for (const Step& step : workload.steps) {
      if (run.disk.Stopped()) break;
      for (const auto& [key, value] : step.writes) {
        store.SetInt(key, value);
        memory[key] = value;
      }
      const int failing = run.disk.Changes() + step.failing_call;
      if (step.failing_call > 0 && step.late) run.disk.FailLateAt(failing, step.error);
      if (step.failing_call > 0 && !step.late) run.disk.FailAt(failing, step.error, 5);
      if (store.Flush()) {
        run.allowed = {memory};
      } else {
        run.allowed.push_back(memory);
      }
    }
  }
  return run;
}

// The contents of the files set aside as damaged.
std::vector<std::string> SetAside(const SimulatedDisk& disk) {
  std::vector<std::string> contents;
  for (const std::string& name : disk.Names(kSave)) {
    if (name.starts_with(FilePreferenceStore::kDamagedPrefix)) contents.push_back(*disk.Contents(kSave / name));
  }
  return contents;
}

// What a store opening the save folder can see.
std::string Fingerprint(SimulatedDisk& disk) {
  std::string print = disk.Exists(kSave) ? "folder" : "none";
  for (const std::string& name : disk.Names(kSave)) print += "|" + name + "=" + *disk.Contents(kSave / name);
  return print;
}

// Opens the store on what the crash left, checks what it finds, and saves once more.
void Recover(SimulatedDisk& disk, const Played& run, const Workload& workload, const std::set<std::string>& keys) {
  const bool damaged_start = workload.files.contains("prefs.txt") && workload.files.at("prefs.txt") == kDamaged;
  const QuietLog quiet;
  PrefsValues found;
  {
    FilePreferenceStore store(kSave, disk);
    found = Found(store, keys);
    EXPECT_THAT(run.allowed, Contains(found)) << "neither old nor new values";
    EXPECT_EQ(SetAside(disk), damaged_start ? std::vector<std::string>{kDamaged} : std::vector<std::string>{})
        << "only the damaged file is set aside, and it is kept";
    store.SetInt(kMarker, 1);
    EXPECT_TRUE(store.Flush()) << "the store saves after a crash";
  }
  disk.PowerCut(false);
  found[kMarker] = 1;
  EXPECT_EQ(Found(FilePreferenceStore(kSave, disk), keys), found);
  EXPECT_THAT(disk.Names(kSave), testing::Not(Contains(FilePreferenceStore::kTempName)));
}

class FilePreferenceStoreCrash : public testing::TestWithParam<std::size_t> {};

// The crashes each stopped disk goes through: the process alone, a power cut that keeps
// nothing unsynced, one that keeps the entries but no data, then random ones.
constexpr int kRandomCuts = 60;

TEST_P(FilePreferenceStoreCrash, EveryKeyHoldsItsOldOrItsNewValueAfterAnyCrash) {
  const Workload& workload = Workloads()[GetParam()];
  const std::set<std::string> keys = KeysOf(workload);
  const int changes = Play(workload, 0).disk.Changes();
  int crashes = 0;
  int recovered = 0;
  // Stopping after the last change is the crash of a machine whose process had finished.
  for (int stop = 1; stop <= changes + 1; ++stop) {
    const Played run = Play(workload, stop);
    std::set<std::string> seen;
    for (int cut = 0; cut < 3 + kRandomCuts; ++cut) {
      const unsigned seed = static_cast<unsigned>(GetParam() * 1000003 + static_cast<std::size_t>(stop) * 101) + cut;
      SCOPED_TRACE(std::string(workload.name) + ", stopped at change " + std::to_string(stop) + " of " +
                   std::to_string(changes) + ", cut " + std::to_string(cut) + ", seed " + std::to_string(seed));
      SimulatedDisk disk = run.disk;
      if (cut == 0) {
        disk.Restart();
      } else if (cut <= 2) {
        disk.PowerCut(cut == 2);
      } else {
        std::mt19937 random(seed);
        disk.PowerCut(random);
      }
      ++crashes;
      if (cut > 0 && !seen.insert(Fingerprint(disk)).second) continue;
      Recover(disk, run, workload, keys);
      ++recovered;
      if (HasFailure()) return;
    }
  }
  std::printf("%s: %d simulated crashes, %d recovered (the others left a disk already recovered)\n", workload.name,
              crashes, recovered);
}

std::string NameOf(const testing::TestParamInfo<std::size_t>& info) {
  std::string name;
  for (const char c : std::string_view(Workloads()[info.param].name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Workloads, FilePreferenceStoreCrash, testing::Range<std::size_t>(0, Workloads().size()), NameOf);

}  // namespace
}  // namespace engine
