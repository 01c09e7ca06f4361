// One preference write with its flush (temporary file, sync, rename, folder sync) on the
// disk under the working folder, against the same write without the two syncs. Reports
// the median and the 99th percentile of single iterations.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "platform/prefs/FilePreferenceStore.h"

namespace {

constexpr benchmark::IterationCount kWrites = 2'000;

// The real calls with the syncs left out.
class NoSyncFileCalls final : public engine::FileCalls {
 public:
  std::error_code ReadFile(const std::filesystem::path& file, std::string& contents) override {
    return real_.ReadFile(file, contents);
  }
  bool Exists(const std::filesystem::path& path) override { return real_.Exists(path); }
  std::error_code MakeFolder(const std::filesystem::path& folder) override { return real_.MakeFolder(folder); }
  std::error_code CreateFile(const std::filesystem::path& file, Handle& handle) override {
    return real_.CreateFile(file, handle);
  }
  std::error_code Write(Handle handle, std::string_view bytes) override { return real_.Write(handle, bytes); }
  std::error_code Sync(Handle) override { return {}; }
  std::error_code Close(Handle handle) override { return real_.Close(handle); }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return real_.Rename(from, to);
  }
  std::error_code SyncFolder(const std::filesystem::path&) override { return {}; }
  std::error_code Remove(const std::filesystem::path& file) override { return real_.Remove(file); }
  std::error_code LockFolder(const std::filesystem::path& folder, Handle& lock) override {
    return real_.LockFolder(folder, lock);
  }
  void Unlock(Handle lock) override { real_.Unlock(lock); }

 private:
  engine::FileCalls& real_ = engine::RealFileCalls();
};

// A folder of the run's own in the working folder: on the disk, where a temporary
// folder might be memory.
class BenchFolder {
 public:
  BenchFolder()
      : path_(std::filesystem::current_path() / ("momsday-prefs-bench-" + std::to_string(std::random_device{}()))) {}
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteAndFlush(benchmark::State& state, engine::FileCalls& files) {
  const BenchFolder folder;
  engine::FilePreferenceStore store(folder.Path(), files);
  // The game's keys, so the file has its real size.
  for (const char* key : {"level", "coins", "rateUs", "ads", "israte", "Mummy", "SelectedAnimal", "SelectedHorse",
                          "PrivacyPolicy", "RATING_RESPONSE"}) {
    store.SetInt(key, 1);
  }
  store.Flush();
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("coins", ++coins);
    if (!store.Flush()) state.SkipWithError("the flush failed");
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_Prefs_WriteAndFlush(benchmark::State& state) { WriteAndFlush(state, engine::RealFileCalls()); }
BENCHMARK(BM_Prefs_WriteAndFlush)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_Prefs_Baseline_WriteWithoutSync(benchmark::State& state) {
  NoSyncFileCalls files;
  WriteAndFlush(state, files);
}
BENCHMARK(BM_Prefs_Baseline_WriteWithoutSync)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
