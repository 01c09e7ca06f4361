// A gameplay frame against the physics it steps: level 1 of the shipped house played by
// tests/scenarios/hero_walk_level1.scenario through the headless host, in-process, with
// its trace written nowhere. The frame is timed from the end of one frame to the end of
// the next (the script's lines of that frame included); the scene's load is left out.
// The baseline is the same run with only the physics phase timed: the fixed steps of
// each frame (sync, step, write-back, triggers), and nothing else the frame does. Both
// report the mean of a frame over the whole run; p99 is the 99th percentile of frames.
// Times are the thread's processor time, so that other programs on a shared machine
// taking the core away stay out of them.

#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "game/GameRegistry.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// The calling thread's processor time.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
  }
};

// Wraps the physics world in the frame to time its phase alone.
class TimedPhysics : public engine::FrameSystem {
 public:
  explicit TimedPhysics(engine::PhysicsWorld& physics) : physics_(physics) {}
  void RunPhase(engine::FramePhase phase, engine::World& world) override {
    const Clock::time_point start = Clock::now();
    physics_.RunPhase(phase, world);
    spent += Clock::now() - start;
  }
  Clock::duration spent{};

 private:
  engine::PhysicsWorld& physics_;
};

struct FrameTimes {
  std::vector<double> seconds;

  double Mean() const {
    double total = 0;
    for (double s : seconds) total += s;
    return seconds.empty() ? 0 : total / static_cast<double>(seconds.size());
  }
};

// One run of the scenario; each frame's time, or only its physics phase's.
bool PlayLevel1(FrameTimes& times, bool physics_only) {
  std::ostream discard(nullptr);
  engine::RunOptions options;
  options.scene_index = 4;
  options.script_file = std::filesystem::path(MOMSDAY_SCENARIO_DIR) / "hero_walk_level1.scenario";
  options.save_dir = std::filesystem::temp_directory_path() / "momsday-bench-gameplay";
  std::filesystem::remove_all(options.save_dir);
  options.trace = &discard;
  options.out = &discard;
  options.err = &discard;
  std::unique_ptr<TimedPhysics> timed;
  Clock::time_point last;
  options.setup = [&](engine::World& world) {
    if (physics_only) {
      engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
      timed = std::make_unique<TimedPhysics>(physics);
      world.RemoveSystem(&physics);
      world.AddSystem(engine::FramePhase::Physics, timed.get());
    }
    last = Clock::now();
  };
  options.after_frame = [&](engine::World&) {
    const Clock::time_point now = Clock::now();
    const Clock::duration spent = physics_only ? timed->spent : now - last;
    times.seconds.push_back(std::chrono::duration<double>(spent).count());
    if (physics_only) timed->spent = {};
    last = now;
  };
  const int exit = engine::HeadlessHost(options).Run();
  std::filesystem::remove_all(options.save_dir);
  return exit == engine::kExitOk && !times.seconds.empty();
}

void BM_Gameplay(benchmark::State& state, bool physics_only) {
  game::RegisterGameTypes();
  FrameTimes all;
  for (auto _ : state) {
    FrameTimes run;
    if (!PlayLevel1(run, physics_only)) {
      state.SkipWithError("the level 1 scenario did not run");
      return;
    }
    state.SetIterationTime(run.Mean());
    all.seconds.insert(all.seconds.end(), run.seconds.begin(), run.seconds.end());
  }
  state.counters["frames"] = static_cast<double>(all.seconds.size()) / static_cast<double>(state.iterations());
  std::vector<double> micros;
  micros.reserve(all.seconds.size());
  for (const double seconds : all.seconds) micros.push_back(seconds * 1e6);
  bench::ReportPercentiles(state, micros);
}

// An iteration is a whole run of about 3,300 frames; its time is the mean of a frame.
BENCHMARK_CAPTURE(BM_Gameplay, Level1Frame, false)
    ->Name("BM_Gameplay_Level1Frame")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Gameplay, Baseline_PhysicsOnly, true)
    ->Name("BM_Gameplay_Baseline_PhysicsOnly")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
