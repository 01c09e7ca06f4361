// One frame of 100 characters playing the hero's base controller, mid-blend between two
// locomotion clips, against writing the same number of bone rotations bare.

#include <string>
#include <vector>

#include "BenchCommon.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

constexpr int kCharacters = 100;

void BM_Animator_100BaseControllersOneFrame(benchmark::State& state) {
  std::vector<std::string> problems;
  const engine::AnimatorControllerRef controller = engine::AnimatorControllerRef::Load("baseC", problems);
  if (!controller) {
    // SkipWithError only marks the run as failed, so the return is what keeps the null controller
    // from being used.
    state.SkipWithError("controllers/baseC.json does not load");
    return;
  }
  engine::World world;
  for (int i = 0; i < kCharacters; ++i) {
    engine::GameObject* character = world.CreateObject("Mom " + std::to_string(i));
    engine::BuildHumanSkeleton(*character);
    auto* animator = character->AddComponent<engine::Animator>();
    animator->SetController(controller);
    animator->SetSpeed(1.2f);
    animator->SetLayerWeight(1, 1);
    // AxisY runs from 0.2 for the first character to 0.2 + 0.6 * 0.99 = 0.794 for the last, so the
    // characters do not all share one blend position.
    animator->SetFloat("AxisY", 0.2f + 0.6f * static_cast<float>(i) / kCharacters);
  }
  // These frames pass before the allocation count is read, which keeps one-time start-up work out
  // of allocs_per_frame.
  for (int i = 0; i < 5; ++i) world.Step(bench::kFrameTicks);
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) world.Step(bench::kFrameTicks);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  // One iteration covers all the characters, so a frame of 1 ms is reported as 10 µs per animator.
  state.counters["time_per_animator"] = bench::TimePer(state, kCharacters);
}
BENCHMARK(BM_Animator_100BaseControllersOneFrame);

void BM_Animator_Baseline_100BarePoseWrites(benchmark::State& state) {
  engine::World world;
  std::vector<engine::Transform*> bones;
  for (int i = 0; i < kCharacters; ++i) {
    engine::GameObject* character = world.CreateObject("Mom " + std::to_string(i));
    engine::GameObject& hips = engine::BuildHumanSkeleton(*character);
    // An explicit stack walks the hierarchy depth first and gathers the transform of the hips and
    // of each bone below them. Doing this ahead of the timed loop leaves only the rotation writes
    // to be measured.
    std::vector<engine::GameObject*> pending = {&hips};
    while (!pending.empty()) {
      engine::GameObject* bone = pending.back();
      pending.pop_back();
      bones.push_back(&bone->GetTransform());
      for (engine::GameObject* child : bone->Children()) pending.push_back(child);
    }
  }
  const engine::Quaternion turn = engine::Quaternion::Euler(10, 20, 30);
  for (auto _ : state) {
    for (engine::Transform* bone : bones) bone->SetLocalRotation(turn);
    // Makes the compiler treat the written rotations as read, so it cannot drop or merge the
    // writes of successive iterations.
    benchmark::ClobberMemory();
  }
  state.counters["time_per_animator"] = bench::TimePer(state, kCharacters);
}
BENCHMARK(BM_Animator_Baseline_100BarePoseWrites);

}  // namespace
