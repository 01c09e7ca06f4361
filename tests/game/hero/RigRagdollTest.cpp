// The shipped hero rig going limp in the shipped house: on the lawn, thrown along it at
// full stick and into the back wall of the house, the bone bodies stay jointed,
// bend only as a body bends, never pass through the ground or the wall, never become
// NaN, and come to rest so that she stands up again within a few seconds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/support/FreshGame.h"
#include "game/GameRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "game/hero/HeroCtrl.h"
#include "platform/app/Application.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/EngineTypes.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Joystick.h"

namespace game {
namespace {

using engine::Vector3;

constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;
constexpr int kLookoutLevel = 13;  // "Up the lookout"
constexpr float kBackWall = 14;   // the house's back wall runs along z = 14, 0.2 thick

struct ThrowCase {
  const char* name;
  Vector3 at;        // where she stands
  Vector3 velocity;  // her body's velocity as she goes limp
  float stick;       // forward deflection
};
void PrintTo(const ThrowCase& c, std::ostream* out) { *out << c.name; }

class RigRagdoll : public testing::TestWithParam<ThrowCase> {
 protected:
  void SetUp() override {
    test::StartFreshGame();
    GameManager::Instance().CurrentLevel = kLookoutLevel;
    engine::SceneManager::Of(world).SetAssetRoot(MOMSDAY_ASSET_DIR);
    engine::Diagnostics problems;
    // The project's layer rules: her own capsule and the bones pass through each other.
    ASSERT_TRUE(engine::LoadPhysicsSettings(MOMSDAY_ASSET_DIR, problems)) << problems.ToString();
    ASSERT_TRUE(engine::SceneManager::Of(world).LoadBuildList(problems)) << problems.ToString();
    ASSERT_TRUE(engine::SceneManager::Of(world).LoadNow(4, problems)) << problems.ToString();
    world.Step(kFrame);
    world.FindObjectOfType<LevelManager>()->HideInstruction();
    hero = world.FindWithTag("Player")->GetComponent<HeroCtrl>();
    ASSERT_NE(hero, nullptr);
    for (engine::CharacterJoint* joint : world.FindObjectsOfType<engine::CharacterJoint>()) {
      if (!joint->connectedBody) continue;
      const float rest = Vector3::Distance(joint->GetTransform().Position(), joint->connectedBody->GetTransform().Position());
      joints.push_back({joint, rest});
    }
  }
  void TearDown() override {
    GameManager::ResetInstance();
    Preferences::ResetInstance();
    engine::Services::Reset();
  }

  engine::Transform& Bone(const char* name) const {
    return hero->Owner().FindDescendant(name)->GetTransform();
  }

  // A hanging limb's bend at its middle joint about the upper bone's right axis:
  // positive when the lower bone swings back.
  static float Bend(const engine::Transform& upper, const engine::Transform& lower) {
    return Vector3::SignedAngle(-upper.Up(), -lower.Up(), upper.Right());
  }

  struct Held {
    engine::CharacterJoint* joint;
    float rest;
  };
  engine::World world;
  HeroCtrl* hero = nullptr;
  std::vector<Held> joints;
};

TEST_P(RigRagdoll, StaysJointedBendsAsABodyAndRestsUntilSheStands) {
  const ThrowCase& c = GetParam();
  ASSERT_EQ(joints.size(), 10u);
  hero->Owner().GetTransform().SetPosition(c.at);
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  hero->rb->SetVelocity(c.velocity);
  hero->startRagdoll = true;
  auto* joystick = world.FindObjectOfType<engine::Joystick>();
  joystick->Hold({0, c.stick});
  world.Step(kFrame);
  joystick->Hold({});
  ASSERT_EQ(hero->baseState, BaseState::PhysX);

  const std::vector<std::pair<const char*, const char*>> knees_and_elbows = {
      {"hips/leftUpperLeg", "hips/leftUpperLeg/leftLowerLeg"},
      {"hips/rightUpperLeg", "hips/rightUpperLeg/rightLowerLeg"},
      {"hips/spine/chest/leftUpperArm", "hips/spine/chest/leftUpperArm/leftLowerArm"},
      {"hips/spine/chest/rightUpperArm", "hips/spine/chest/rightUpperArm/rightLowerArm"}};
  int frames = 0;
  for (; frames < 60 * 6 && hero->baseState == BaseState::PhysX; ++frames) {
    world.Step(kFrame);
    for (const Held& held : joints) {
      const Vector3 p = held.joint->GetTransform().Position();
      const std::string bone = held.joint->Owner().Name();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << bone << " at frame " << frames;
      ASSERT_GT(p.y, -0.05f) << bone << " went through the ground at frame " << frames;
      ASSERT_GT(p.z, kBackWall + 0.1f) << bone << " went through the wall at frame " << frames;
      const float apart = Vector3::Distance(p, held.joint->connectedBody->GetTransform().Position());
      // An impact stretches a joint for a step or two; a loose one would drift apart.
      ASSERT_NEAR(apart, held.rest, 0.15f) << bone << " came loose at frame " << frames;
    }
    for (const auto& [upper, lower] : knees_and_elbows) {
      const float bend = Bend(Bone(upper), Bone(lower));
      const bool knee = std::string(upper).find("Leg") != std::string::npos;
      // Knees fold back and elbows forward. An impact, or her weight on a step's edge,
      // may force one past its limit by tens of degrees, never round the wrong way.
      ASSERT_TRUE(knee ? bend > -60 && bend < 160 : bend < 60 && bend > -160)
          << lower << " bent " << bend << " at frame " << frames;
    }
  }
  EXPECT_EQ(hero->baseState, BaseState::Base) << "still limp after six seconds";
  EXPECT_TRUE(hero->Grounded());
}

INSTANTIATE_TEST_SUITE_P(
    House, RigRagdoll,
    testing::Values(ThrowCase{"OnTheLawn", {-3, 0, 28.5f}, {0, 0, 0}, 0},
                    ThrowCase{"RunningIntoTheHouseWall", {0, 0, 14.5f}, {0, 0, -12}, 0},
                    ThrowCase{"ThrownForwardAtFullStick", {-3, 0, 28.5f}, {0, 0, 0}, 1}),
    [](const testing::TestParamInfo<ThrowCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game
