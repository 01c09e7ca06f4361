// One preference write with its flush (temporary file, sync, rename, folder sync) on the
// disk under the working folder, against the same write without the two syncs; and a
// frame's write and frame end while another thread writes and syncs to the same disk,
// against the same frames waiting for their flush. Reports the median and the 99th
// percentile of single iterations.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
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

// The game's keys, so the file has its real size.
void WriteTheGamesKeys(engine::FilePreferenceStore& store) {
  for (const char* key : {"level", "coins", "rateUs", "ads", "israte", "Mummy", "SelectedAnimal", "SelectedHorse",
                          "PrivacyPolicy", "RATING_RESPONSE"}) {
    store.SetInt(key, 1);
  }
  store.Flush();
}

void WriteAndFlush(benchmark::State& state, engine::FileCalls& files) {
  const BenchFolder folder;
  engine::FilePreferenceStore store(folder.Path(), files);
  WriteTheGamesKeys(store);
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("coins", ++coins);
    if (!store.Flush()) state.SkipWithError("the flush failed");
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  bench::ReportPercentiles(state, micros);
}

// Another program on the same disk: 256 KiB written and synced, over and over.
class BusyDisk {
 public:
  explicit BusyDisk(const std::filesystem::path& folder)
      : thread_([this, file = folder / "busy"] {
          const std::string block(256 * 1024, 'x');
          const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
          while (fd >= 0 && !stop_) {
            if (::pwrite(fd, block.data(), block.size(), 0) < 0 || ::fsync(fd) != 0) break;
          }
          if (fd >= 0) ::close(fd);
        }) {}
  ~BusyDisk() {
    stop_ = true;
    thread_.join();
  }
  BusyDisk(const BusyDisk&) = delete;
  BusyDisk& operator=(const BusyDisk&) = delete;

 private:
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// A frame that writes a key ends, as the hosts end it, while the disk is busy: the time
// from the write to the end of the frame end, on the main thread. Frames come a
// millisecond apart, so the writer has its own time between them.
void FrameEndsOnABusyDisk(benchmark::State& state, bool wait_for_the_disk) {
  const BenchFolder folder;
  std::filesystem::create_directories(folder.Path() / "save");
  engine::FilePreferenceStore store(folder.Path() / "save");
  WriteTheGamesKeys(store);
  const BusyDisk busy(folder.Path());
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("coins", ++coins);
    if (wait_for_the_disk) {
      store.Flush();
    } else {
      store.EndFrame();
    }
    const auto end = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(end - start).count();
    micros.push_back(elapsed * 1e6);
    state.SetIterationTime(elapsed);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  store.WaitForWrites();
  if (!store.SaveFailure().empty()) state.SkipWithError("no save reached the disk");
  bench::ReportPercentiles(state, micros);
}

void BM_Prefs_WriteAndFlush(benchmark::State& state) { WriteAndFlush(state, engine::RealFileCalls()); }
BENCHMARK(BM_Prefs_WriteAndFlush)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_Prefs_Baseline_WriteWithoutSync(benchmark::State& state) {
  NoSyncFileCalls files;
  WriteAndFlush(state, files);
}
BENCHMARK(BM_Prefs_Baseline_WriteWithoutSync)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_Prefs_FrameEndWhileTheDiskIsBusy(benchmark::State& state) { FrameEndsOnABusyDisk(state, false); }
BENCHMARK(BM_Prefs_FrameEndWhileTheDiskIsBusy)->Iterations(kWrites)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Prefs_Baseline_FlushWhileTheDiskIsBusy(benchmark::State& state) { FrameEndsOnABusyDisk(state, true); }
BENCHMARK(BM_Prefs_Baseline_FlushWhileTheDiskIsBusy)->Iterations(kWrites)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
