// The routine phase of a frame: 100,000 routines waiting on timers that are not due,
// against an empty scheduler, and 100,000 routines that resume every frame against bare
// coroutines.

#include <coroutine>
#include <exception>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/core/Scheduler.h"

namespace {

// Each benchmark here times a loop of one frame's worth of work, with setup kept outside it. The
// scheduler runs go through a world: components own endless coroutines, one helper starts them,
// and another advances the frame and runs what is due. A wake counter on each owner shows
// afterwards whether routines resumed. The bare run drives raw handles by hand, with no world.
constexpr int kRoutines = 100'000;
constexpr int kOwners = 1'000;
// 50,000 frames at 60 a second stay short of the 1,000 s wait, so nothing falls due.
constexpr benchmark::IterationCount kIdleFrames = 50'000;

class Sleeper : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchSleeper";
  static void Describe(engine::ClassBuilder<Sleeper>&) {}

  // The counter rises only after a wait has ended, so a routine still in its first wait has added
  // nothing. The loop never returns, so the routine does not finish by itself.
  engine::Routine Sleep() {
    for (;;) {
      co_await engine::WaitForSeconds{1000};
      ++wakes;
    }
  }
  engine::Routine EveryFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      ++wakes;
    }
  }
  std::uint64_t wakes = 0;
};

enum class Wait { Timer, NextFrame };

// Routines are dealt round-robin: 0, 1,000, 2,000 and so on go to owner 0, which gives each owner
// 100. The pointers returned do not own the components.
std::vector<Sleeper*> StartRoutines(engine::World& world, Wait wait) {
  std::vector<Sleeper*> owners;
  for (int i = 0; i < kOwners; ++i) {
    owners.push_back(world.CreateObject("Sleeper " + std::to_string(i))->AddComponent<Sleeper>());
  }
  for (int i = 0; i < kRoutines; ++i) {
    Sleeper& owner = *owners[static_cast<std::size_t>(i % kOwners)];
    owner.StartRoutine(wait == Wait::Timer ? owner.Sleep() : owner.EveryFrame());
  }
  return owners;
}

std::uint64_t Wakes(const std::vector<Sleeper*>& owners) {
  std::uint64_t wakes = 0;
  for (const Sleeper* owner : owners) wakes += owner->wakes;
  return wakes;
}

void RoutinePhase(engine::World& world) {
  world.BeginFrame(bench::kFrameTicks);
  world.GetScheduler().RunDue();
}

void BM_Routines_100kWaitingNoneDue(benchmark::State& state) {
  engine::World world;
  const std::vector<Sleeper*> owners = StartRoutines(world, Wait::Timer);
  // Taken after the routines are started, so their own allocations stay out of the per-frame
  // figure.
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) RoutinePhase(world);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  state.counters["waiting"] = static_cast<double>(world.GetScheduler().RunningCount());
  state.counters["resumed"] = static_cast<double>(Wakes(owners));
}
BENCHMARK(BM_Routines_100kWaitingNoneDue)->Iterations(kIdleFrames);

void BM_Routines_Baseline_EmptyScheduler(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) RoutinePhase(world);
}
BENCHMARK(BM_Routines_Baseline_EmptyScheduler)->Iterations(kIdleFrames);

void BM_Routines_100kResumeEveryFrame(benchmark::State& state) {
  engine::World world;
  const std::vector<Sleeper*> owners = StartRoutines(world, Wait::NextFrame);
  // Three untimed frames come before the allocation snapshot, so what they allocate is not
  // counted.
  for (int i = 0; i < 3; ++i) RoutinePhase(world);
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) RoutinePhase(world);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  state.counters["time_per_resume"] = bench::TimePer(state, kRoutines);
  // The untimed frames may add wakes too, so the total is a lower bound: 10 iterations need at
  // least 1,000,000.
  if (Wakes(owners) < static_cast<std::uint64_t>(state.iterations()) * kRoutines) {
    state.SkipWithError("a routine did not resume");
  }
}
BENCHMARK(BM_Routines_100kResumeEveryFrame);

// A coroutine with nothing but suspension points: the floor of one resume.
struct BareCoroutine {
  struct promise_type {
    BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  // Nothing here frees the coroutine; whoever copies the handle must destroy it.
  std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareLoop(std::uint64_t& wakes) {
  for (;;) {
    co_await std::suspend_always{};
    ++wakes;
  }
}

void BM_Routines_Baseline_100kBareResumes(benchmark::State& state) {
  std::vector<std::uint64_t> wakes(kOwners);
  std::vector<std::coroutine_handle<>> handles;
  for (int i = 0; i < kRoutines; ++i) {
    handles.push_back(BareLoop(wakes[static_cast<std::size_t>(i % kOwners)]).handle);
    // The coroutine starts suspended, so this first resume only brings it to its suspension point.
    // Every timed resume then adds one wake.
    handles.back().resume();
  }
  for (auto _ : state) {
    for (std::coroutine_handle<> handle : handles) handle.resume();
    benchmark::ClobberMemory();
  }
  state.counters["time_per_resume"] = bench::TimePer(state, kRoutines);
  // The coroutines never finish, so their frames must be destroyed here or they would leak.
  for (std::coroutine_handle<> handle : handles) handle.destroy();
}
BENCHMARK(BM_Routines_Baseline_100kBareResumes);

}  // namespace
