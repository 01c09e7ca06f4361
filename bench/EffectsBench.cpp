// A frame of the shipped gameplay scene (level 1, the instruction confirmed, a second
// in) with every scene effect placed in it, against the same scene with the effect
// components switched off before their first frame: the doors, the task arrow, the fan,
// the clouds, the ball, the splashes, the butterfly, the lids, the tap and the tilt tray.
// Their objects stay, so the two frames draw and simulate the same house.

#include <memory>
#include <string_view>

#include "BenchCommon.h"
#include "game/GameRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "platform/app/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/host/EngineTypes.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/SceneManager.h"

namespace {

constexpr std::string_view kEffects[] = {
    "moveIndication",    "punchScaleEffect", "Shaky",          "ArrowEffect",     "ButtonEffect",
    "CloudMovement",     "footballEffect",   "SplashRemover",  "insectsMovement", "RandomMovement",
    "DoorScript",        "DirectionalArrow", "Rotation",       "RTSCamera",       "AccelerometerInput",
    "BtnShine",          "ZoomInOut",        "RotatoryEffect", "RotatoryLoop",    "DhakanEffect",
    "dropFallingEffect", "SlideEffect"};

// Level 1 of scene 4 running; false when it did not start or holds no effect.
bool StartGameplay(engine::World& world, bool effects) {
  engine::Log::SetEcho(false);
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::Services::Reset();
  engine::Application::Reset();
  game::GameManager::ResetInstance();
  game::Preferences::ResetInstance();
  game::GameManager::Instance().CurrentLevel = 1;
  engine::SceneManager::Of(world).SetAssetRoot(MOMSDAY_ASSET_DIR);
  engine::Diagnostics problems;
  if (!engine::LoadPhysicsSettings(MOMSDAY_ASSET_DIR, problems)) return false;
  if (!engine::SceneManager::Of(world).LoadBuildList(problems) ||
      !engine::SceneManager::Of(world).LoadNow(4, problems)) {
    return false;
  }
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
  world.reset();
  game::GameManager::ResetInstance();
  game::Preferences::ResetInstance();
  engine::Services::Reset();
}
BENCHMARK_CAPTURE(BM_Effects_GameplayFrame, WithEffects, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Effects_GameplayFrame, Baseline_WithoutEffects, false)->Unit(benchmark::kMicrosecond);

}  // namespace
