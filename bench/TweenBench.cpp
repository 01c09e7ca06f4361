// The tween phase of a frame with 1,000, 32,000 and 64,000 running tweens, and the start
// of 64,000 tweens, each against the bare work it wraps: writing the same transforms
// directly, and appending the same argument records to a vector.

#include <memory>
#include <vector>

#include "BenchCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr int kCreated = 64'000;

// Root objects sharing one name, as spawned copies do.
std::vector<engine::GameObject*> MakeObjects(engine::World& world, int count) {
  std::vector<engine::GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) objects.push_back(world.CreateObject("Tweened"));
  return objects;
}

void TweenPhase(engine::World& world, engine::TweenSystem& tweens) {
  world.BeginFrame(bench::kFrameTicks);
  tweens.RunPhase(engine::FramePhase::Tweens, world);
}

// Moves with the default curve, long enough that none ends while measured.
void Advance(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  for (engine::GameObject* object : MakeObjects(world, count)) {
    engine::Tween::MoveTo(*object).X(1).Y(2).Time(1e6f).Start();
  }
  engine::TweenSystem& tweens = engine::TweenSystem::Of(world);
  for (int i = 0; i < 3; ++i) TweenPhase(world, tweens);
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) TweenPhase(world, tweens);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  state.counters["time_per_tween"] = bench::TimePer(state, count);
  if (tweens.Count() != static_cast<std::size_t>(count)) state.SkipWithError("a tween ended");
}
BENCHMARK(Advance)->Name("BM_Tween_AdvanceMoves")->Arg(1'000)->Arg(32'000)->Arg(64'000)->Unit(benchmark::kMicrosecond);

// Every kind, every curve, local and world space, looping so that none ends.
void BM_Tween_Advance32kMixed(benchmark::State& state) {
  constexpr int kCount = 32'000;
  engine::World world;
  const std::vector<engine::GameObject*> objects = MakeObjects(world, kCount);
  for (int i = 0; i < kCount; ++i) {
    engine::GameObject& object = *objects[static_cast<std::size_t>(i)];
    const auto kind = static_cast<engine::TweenKind>(i % engine::kTweenKindCount);
    engine::Tween tween = kind == engine::TweenKind::MoveTo          ? engine::Tween::MoveTo(object)
                          : kind == engine::TweenKind::ScaleTo       ? engine::Tween::ScaleTo(object)
                          : kind == engine::TweenKind::RotateTo      ? engine::Tween::RotateTo(object)
                          : kind == engine::TweenKind::ShakePosition ? engine::Tween::ShakePosition(object)
                                                                     : engine::Tween::PunchScale(object);
    tween.X(0.5f).Z(0.25f).Time(2).Ease(static_cast<engine::EaseType>(i % engine::kEaseTypeCount));
    tween.Loop(i % 2 ? engine::LoopType::loop : engine::LoopType::pingPong).Local(i % 3 == 0).Start();
  }
  engine::TweenSystem& tweens = engine::TweenSystem::Of(world);
  for (int i = 0; i < 3; ++i) TweenPhase(world, tweens);
  for (auto _ : state) TweenPhase(world, tweens);
  state.counters["time_per_tween"] = bench::TimePer(state, kCount);
}
BENCHMARK(BM_Tween_Advance32kMixed)->Unit(benchmark::kMicrosecond);

// The same objects' positions written directly, with one curve value a frame: the floor
// of a phase that must touch every transform.
void DirectWrites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  const std::vector<engine::GameObject*> objects = MakeObjects(world, count);
  float t = 0;
  for (auto _ : state) {
    t += 1e-6f;
    const float e = engine::Ease(engine::EaseType::easeOutExpo, t);
    for (engine::GameObject* object : objects) {
      if (object->ActiveInHierarchy()) object->GetTransform().SetPosition(engine::Vector3{1, 2, 0} * e);
    }
    benchmark::ClobberMemory();
  }
  state.counters["time_per_tween"] = bench::TimePer(state, count);
}
BENCHMARK(DirectWrites)
    ->Name("BM_Tween_Baseline_DirectWrites")
    ->Arg(1'000)
    ->Arg(32'000)
    ->Arg(64'000)
    ->Unit(benchmark::kMicrosecond);

// Starts into a world whose tween system is fresh, so the storage grows as a game's does.
void BM_Tween_Create64k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    const std::vector<engine::GameObject*> objects = MakeObjects(*world, kCreated);
    engine::TweenSystem::Of(*world);
    state.ResumeTiming();
    for (int i = 0; i < kCreated; ++i) {
      engine::Tween::MoveTo(*objects[static_cast<std::size_t>(i)])
          .X(static_cast<float>(i))
          .Time(2)
          .Ease(engine::EaseType::easeInOutSine)
          .Start();
    }
    state.PauseTiming();
    if (engine::TweenSystem::Of(*world).Count() != kCreated) state.SkipWithError("a tween did not start");
    world.reset();
    state.ResumeTiming();
  }
  state.counters["time_per_start"] = bench::TimePer(state, kCreated);
}
BENCHMARK(BM_Tween_Create64k)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Tween_Baseline_64kRecordsPushed(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<engine::TweenArgs> records;
    for (int i = 0; i < kCreated; ++i) {
      engine::TweenArgs args;
      args.values.x = static_cast<float>(i);
      records.push_back(args);
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["time_per_start"] = bench::TimePer(state, kCreated);
}
BENCHMARK(BM_Tween_Baseline_64kRecordsPushed)->Unit(benchmark::kMillisecond);

}  // namespace
