// A frame of the shipped gameplay scene (level 1, the instruction confirmed, a second
// in) with every scene effect placed in it, against the same scene with the effect
// components switched off before their first frame: the doors, the task arrow, the fan,
// the clouds, the ball, the splashes, the butterfly, the lids, the tap and the tilt tray.
// Their objects stay, so the two frames draw and simulate the same house.

#include <memory>
#include <string_view>

#include "BenchCommon.h"
#include "ShippedLevel.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

constexpr std::string_view kEffects[] = {
    "moveIndication",    "punchScaleEffect", "Shaky",          "ArrowEffect",     "ButtonEffect",
    "CloudMovement",     "footballEffect",   "SplashRemover",  "insectsMovement", "RandomMovement",
    "DoorScript",        "DirectionalArrow", "Rotation",       "RTSCamera",       "AccelerometerInput",
    "BtnShine",          "ZoomInOut",        "RotatoryEffect", "RotatoryLoop",    "DhakanEffect",
    "dropFallingEffect", "SlideEffect"};

// Level 1 of scene 4 running; false when it did not start or holds no effect.
bool StartGameplay(engine::World& world, bool effects) {
  if (!bench::LoadShippedLevel(world, 1)) return false;
  int placed = 0;
  for (std::string_view name : kEffects) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
    if (type == nullptr) return false;
    for (engine::Component* component : world.FindObjectsOfType(*type)) {
      ++placed;
      if (!effects) component->SetEnabled(false);
    }
  }
  world.Step(bench::kFrameTicks);
  auto* level = world.FindObjectOfType<game::LevelManager>();
  if (level == nullptr || placed == 0) return false;
  level->HideInstruction();
  for (int i = 0; i < 60; ++i) world.Step(bench::kFrameTicks);
  return true;
}

void BM_Effects_GameplayFrame(benchmark::State& state, bool effects) {
  auto world = std::make_unique<engine::World>();
  if (!StartGameplay(*world, effects)) {
    state.SkipWithError("the gameplay scene did not start with its effects");
    return;
  }
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) world->Step(bench::kFrameTicks);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  bench::UnloadShippedLevel(world);
}
BENCHMARK_CAPTURE(BM_Effects_GameplayFrame, WithEffects, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Effects_GameplayFrame, Baseline_WithoutEffects, false)->Unit(benchmark::kMicrosecond);

}  // namespace
