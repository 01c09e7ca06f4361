// The hero's physics step in the shipped gameplay scene (level 1, the instruction
// confirmed, the hero settled on the bedroom floor). "Controller": the hero's own step
// alone (input, joystick translation and facing, ground probe, animator parameters, the
// on-foot handler). "Step": that plus one simulation step of the whole scene. Baselines:
// the same simulation step with the hero's controller left out, once with her body left
// to fall asleep on the floor and once woken every step, as her controller keeps it
// (it writes the body's velocity every grounded step). Idle holds the joystick
// at rest; walking holds it full forward, then full back, in turn, so that she paces on
// the spot instead of leaving the room. "Combo": her sword drawn and the animator in the
// first slash of a combo, so the combat handler runs with its combo tests live.

#include <memory>
#include <vector>

#include "BenchCommon.h"
#include "ShippedLevel.h"
#include "game/flow/LevelManager.h"
#include "game/hero/HeroCtrl.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

namespace {

struct GameplayLevel {
  std::unique_ptr<engine::World> world;
  game::HeroCtrl* hero = nullptr;
  engine::Joystick* joystick = nullptr;

  bool Load() {
    world = std::make_unique<engine::World>();
    if (!bench::LoadShippedLevel(*world, 1)) return false;
    world->Step(bench::kFrameTicks);
    auto* level = world->FindObjectOfType<game::LevelManager>();
    hero = world->FindObjectOfType<game::HeroCtrl>();
    joystick = world->FindObjectOfType<engine::Joystick>();
    if (level == nullptr || hero == nullptr || joystick == nullptr) return false;
    level->HideInstruction();
    for (int i = 0; i < 60; ++i) world->Step(bench::kFrameTicks);
    return hero->Grounded();
  }

  // The sword drawn as the draw key draws it, then an attack until the first slash plays.
  bool DrawAndSlash() {
    if (hero->weaponState != game::WeaponState::Sword) return false;
    auto* animator = hero->GetComponent<engine::Animator>();
    hero->baseState = game::BaseState::Combat;
    animator->SetBool("Sword", true);
    for (int i = 0; i < 60; ++i) world->Step(bench::kFrameTicks);
    animator->SetBool("Attack1", true);
    for (int i = 0; i < 60 && !animator->CurrentState(0).IsName("SwordCombo_L.slash1"); ++i) {
      world->Step(bench::kFrameTicks);
    }
    return animator->CurrentState(0).IsName("SwordCombo_L.slash1") && hero->Grounded();
  }

  void Simulate() { engine::PhysicsWorld::Of(*world).RunPhase(engine::FramePhase::Physics, *world); }

  ~GameplayLevel() { bench::UnloadShippedLevel(world); }
};

enum class Work { Controller, Step, SimulationOnly, SimulationAwake };

enum class Motion { Idle, Walking, Combo };

void BM_Hero(benchmark::State& state, Work work, Motion motion) {
  GameplayLevel level;
  if (!level.Load()) {
    state.SkipWithError("the gameplay scene did not start with the hero on the ground");
    return;
  }
  if (motion == Motion::Combo && !level.DrawAndSlash()) {
    state.SkipWithError("the hero did not start a sword combo");
    return;
  }
  const bool walking = motion == Motion::Walking;
  float forward = 1;
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    if (walking) {
      level.joystick->Hold({0, forward});
      forward = -forward;
    }
    if (work == Work::SimulationAwake) level.hero->rb->WakeUp();
    if (work == Work::Controller || work == Work::Step) level.hero->FixedUpdate();
    if (work != Work::Controller) level.Simulate();
  }
  bench::ReportAllocations(state, "allocs_per_step", allocations);
}
BENCHMARK_CAPTURE(BM_Hero, Controller_idle, Work::Controller, Motion::Idle);
BENCHMARK_CAPTURE(BM_Hero, Controller_walking, Work::Controller, Motion::Walking);
BENCHMARK_CAPTURE(BM_Hero, Controller_combo, Work::Controller, Motion::Combo);
BENCHMARK_CAPTURE(BM_Hero, Step_idle, Work::Step, Motion::Idle);
BENCHMARK_CAPTURE(BM_Hero, Step_walking, Work::Step, Motion::Walking);
BENCHMARK_CAPTURE(BM_Hero, Step_combo, Work::Step, Motion::Combo);
BENCHMARK_CAPTURE(BM_Hero, Baseline_SimulationAsleep, Work::SimulationOnly, Motion::Idle);
BENCHMARK_CAPTURE(BM_Hero, Baseline_SimulationAwake, Work::SimulationAwake, Motion::Idle);

// The hero hanging from a ledge put up in front of her hands, with the climb controller
// settled in its hang: one physics step of hers plus the scene's simulation step.
// Shimmying pushes the stick full toward the middle of the ledge, so that every step
// shimmies and casts for a corner while she stays near the middle (the animator does not
// advance here, so the shimmy's speed does not alternate with its cycle).
void BM_HeroHanging(benchmark::State& state, bool shimmying) {
  GameplayLevel level;
  if (!level.Load()) {
    state.SkipWithError("the gameplay scene did not start with the hero on the ground");
    return;
  }
  game::HeroCtrl& hero = *level.hero;
  engine::Transform& body = hero.GetTransform();
  engine::GameObject* ledge = level.world->CreateObject("climbObject");
  ledge->SetLayer(game::HeroCtrl::kClimbLayer);
  ledge->GetTransform().SetPosition(body.Position() + body.Forward() * hero.climbOffsetToWall +
                                    body.Up() * hero.heightOffsetToEdge);
  ledge->GetTransform().SetRotation(body.Rotation());
  ledge->GetTransform().SetLocalScale({4, 1, 1});
  auto* bar = ledge->AddComponent<engine::BoxCollider>();
  bar->SetSize({1, 0.2f, 0.2f});
  bar->SetCenter({0, 0.1f, 0});
  hero.rb->SetIsKinematic(true);
  hero.GetComponent<engine::Animator>()->SetController(hero.animCtrl.climb);
  hero.baseState = game::BaseState::Climb;
  hero.climbState = game::ClimbState::Edge;
  hero.curT = &ledge->GetTransform();
  for (int i = 0; i < 120; ++i) level.world->Step(bench::kFrameTicks);
  if (hero.climbState != game::ClimbState::Edge) {
    state.SkipWithError("the hero did not stay hanging from the ledge");
    return;
  }
  // Moving the on-screen stick allocates in the joystick itself: those allocations are
  // the benchmark's input, not the step's, and are left out of the count.
  std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    if (shimmying) {
      const bool left_of_middle = ledge->GetTransform().InverseTransformPoint(body.Position()).x < 0;
      const std::uint64_t before = bench::AllocationCount();
      level.joystick->Hold({left_of_middle ? 1.0f : -1.0f, 0});
      allocations += bench::AllocationCount() - before;
    }
    hero.FixedUpdate();
    level.Simulate();
  }
  bench::ReportAllocations(state, "allocs_per_step", allocations);
  if (hero.baseState != game::BaseState::Climb) state.SkipWithError("the hero let go of the ledge");
}
BENCHMARK_CAPTURE(BM_HeroHanging, Hanging, false);
BENCHMARK_CAPTURE(BM_HeroHanging, Shimmying, true);

// The scene's simulation step with the hero limp on the lawn, three seconds after she went
// limp. "resting": every bone body woken first, as while she lies still before she
// stands up; "tumbling": every bone thrown again at 5 m/s every 25 steps (outside the
// timing), as while she falls or rolls, so that the step is solved in parts. Beside
// them, Baseline_SimulationAwake above.
void BM_Hero_RagdollStep(benchmark::State& state, bool tumbling) {
  GameplayLevel level;
  if (!level.Load()) {
    state.SkipWithError("the gameplay scene did not start with the hero on the ground");
    return;
  }
  level.hero->GetTransform().SetPosition({-3, 0, 28.5f});
  level.hero->groundLayers = 0;  // never at rest, so she stays limp
  level.hero->startRagdoll = true;
  for (int i = 0; i < 180; ++i) level.world->Step(bench::kFrameTicks);  // three seconds: lying still
  if (level.hero->baseState != game::BaseState::PhysX) {
    state.SkipWithError("the hero did not go limp");
    return;
  }
  std::vector<engine::Rigidbody*> bones;
  for (const auto& bone : level.hero->bones) {
    auto* body = bone->Owner().GetComponent<engine::Rigidbody>();
    if (body != nullptr && body != level.hero->rb.Get()) bones.push_back(body);
  }
  const std::uint64_t allocations = bench::AllocationCount();
  int steps = 0;
  for (auto _ : state) {
    if (tumbling && steps++ % 25 == 0) {
      state.PauseTiming();
      const bool back = steps % 50 == 1;  // to and fro, so that she stays on the lawn
      for (engine::Rigidbody* body : bones) body->SetVelocity({back ? -4.0f : 4.0f, 3, 0});
      state.ResumeTiming();
    }
    if (!tumbling) {
      for (engine::Rigidbody* body : bones) body->WakeUp();
    }
    level.Simulate();
  }
  bench::ReportAllocations(state, "allocs_per_step", allocations);
  state.counters["bones"] = static_cast<double>(bones.size());
}
BENCHMARK_CAPTURE(BM_Hero_RagdollStep, resting, false);
BENCHMARK_CAPTURE(BM_Hero_RagdollStep, tumbling, true);

// The animator's frame for the hero standing with one foot a step higher on the garden
// stairs, in combat: the pose, then the IK pass with both foot probes, the body lowered,
// the two-bone reach of both legs and the look-at on spine, chest and head. The
// baseline is the same frame with foot placement off and outside combat, where both
// passes return at once; the difference is the IK's cost.
void BM_Hero_IK(benchmark::State& state, bool ik) {
  GameplayLevel level;
  if (!level.Load()) {
    state.SkipWithError("the gameplay scene did not start with the hero on the ground");
    return;
  }
  level.hero->GetTransform().SetPosition({1.0f, 2.3f, 26.8f});  // over the edge of the 10th step
  for (int i = 0; i < 60; ++i) level.world->Step(bench::kFrameTicks);
  auto* animator = level.hero->GetComponent<engine::Animator>();
  level.hero->useIdleFeetPlacement = ik;
  if (ik) level.hero->baseState = game::BaseState::Combat;
  animator->Advance(1.0f / 60, true);
  if (ik != (animator->GetIKPositionWeight(engine::AvatarIKGoal::LeftFoot) > 0)) {
    state.SkipWithError("the feet were not placed as expected");
    return;
  }
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) animator->Advance(1.0f / 60, true);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
}
BENCHMARK_CAPTURE(BM_Hero_IK, feet_and_look, true);
BENCHMARK_CAPTURE(BM_Hero_IK, Baseline_without_IK, false);

}  // namespace
