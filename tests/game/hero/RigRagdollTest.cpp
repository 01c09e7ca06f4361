// The shipped hero rig going limp in the shipped house: on the lawn, thrown along it at
// full stick, into the back wall of the house, off the lookout and down the garden steps,
// the bone bodies stay jointed, turn no joint more than a few degrees past the limits a
// body has, sink no more than a couple of centimetres into the ground, the steps or the
// wall, never become NaN, and come to rest so that she stands up again within seconds.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

namespace game {
namespace {

using engine::ColliderGeometry;
using engine::Quaternion;
using engine::Vector3;

constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;
constexpr int kLookoutLevel = 13;  // "Up the lookout"
constexpr float kDegrees = 57.2957795f;
constexpr float kBackWall = 14;  // the house's back wall runs along z = 14, 0.2 thick
// What a body allows on the impact of a hard landing, for a step or two: a joint a few
// degrees past its limits, a limb a couple of centimetres into what it hits, a joint a
// few centimetres apart.
constexpr float kPastLimit = 10;        // degrees
constexpr float kPenetration = 0.025f;  // metres
constexpr float kStretch = 0.06f;       // metres

struct ThrowCase {
  const char* name;
  Vector3 at;        // where she stands
  float lift;        // how far above that she goes limp, in metres
  Vector3 velocity;  // her body's velocity as she goes limp
  float stick;       // forward deflection
  float lowest;      // no bone lower: the ground, or the pool's floor beside the steps
};
void PrintTo(const ThrowCase& c, std::ostream* out) { *out << c.name; }

// How far outside a box a point is: negative inside, by the depth to its nearest face.
float SignedDistance(const ColliderGeometry& box, Vector3 point) {
  const Vector3 p = Quaternion::Inverse(box.rotation) * (point - box.position);
  const Vector3 d(std::fabs(p.x) - box.half_extents.x, std::fabs(p.y) - box.half_extents.y,
                  std::fabs(p.z) - box.half_extents.z);
  const Vector3 out(std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f));
  return out.Magnitude() + std::min(std::max({d.x, d.y, d.z}), 0.0f);
}

// A bone's shape as balls: a capsule's along its segment, a sphere, a box's corners.
struct Ball {
  Vector3 centre;
  float radius;
};
std::vector<Ball> Balls(const ColliderGeometry& shape) {
  std::vector<Ball> balls;
  switch (shape.shape) {
    case ColliderGeometry::Shape::Capsule:
      for (int i = 0; i <= 4; ++i) {
        balls.push_back({Vector3::Lerp(shape.SegmentStart(), shape.SegmentEnd(), i / 4.0f), shape.radius});
      }
      break;
    case ColliderGeometry::Shape::Sphere: balls.push_back({shape.position, shape.radius}); break;
    case ColliderGeometry::Shape::Box:
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 h = shape.half_extents;
        const Vector3 local((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z);
        balls.push_back({shape.position + shape.rotation * local, 0});
      }
      break;
    case ColliderGeometry::Shape::None: break;
  }
  return balls;
}

// A ragdoll joint as it stood when the simulation took its frame: the bone's turn
// relative to the body it hangs from, and the joint's frame in the bone.
struct Held {
  engine::CharacterJoint* joint;
  float rest_distance;
  Quaternion rest_turn;
  Quaternion frame;
};

// Degrees past the joint's limits: its twist about the axis beyond the twist range, its
// swing beyond the ellipse the two swing limits span. Both are measured from the middle
// of the ranges, as the joint holds them.
float PastLimits(const Held& held) {
  const engine::CharacterJoint& joint = *held.joint;
  const Quaternion bone = joint.GetTransform().Rotation();
  const Quaternion parent = joint.connectedBody->GetTransform().Rotation();
  const float middle = (joint.lowTwistLimit + joint.highTwistLimit) * 0.5f;
  const Quaternion rest_frame = held.rest_turn * held.frame * Quaternion::AngleAxis(middle, Vector3::Right());
  const Quaternion q = Quaternion::Normalize(Quaternion::Inverse(parent * rest_frame) * (bone * held.frame));
  const float twist_half = std::atan2(q.x, q.w);
  float twist = std::fabs(2 * twist_half * kDegrees);
  if (twist > 180) twist = 360 - twist;
  const Quaternion untwisted = Quaternion::Normalize(
      q * Quaternion::Inverse(Quaternion::Normalize(Quaternion(q.x, 0, 0, q.w))));
  const float swing = 2 * std::acos(std::min(std::fabs(untwisted.w), 1.0f)) * kDegrees;
  const float side = std::hypot(untwisted.y, untwisted.z);
  // A hinge's swing is held at nothing; half a degree keeps its ellipse defined.
  const float swing1 = std::max(joint.swing1Limit, 0.5f), swing2 = std::max(joint.swing2Limit, 0.5f);
  float swing_limit = swing1;
  if (side > 1e-6f) {
    const float about_swing = untwisted.y / side, about_third = untwisted.z / side;
    swing_limit = 1 / std::sqrt(about_swing * about_swing / (swing1 * swing1) +
                                about_third * about_third / (swing2 * swing2));
  }
  const float twist_span = (joint.highTwistLimit - joint.lowTwistLimit) * 0.5f;
  return std::max({twist - twist_span, swing - swing_limit, 0.0f});
}

class RigRagdoll : public testing::TestWithParam<ThrowCase> {
 protected:
  void SetUp() override {
    test::StartFreshGame();
    engine::Diagnostics problems;
    // The project's layer rules: her own capsule and the bones pass through each other.
    ASSERT_TRUE(engine::LoadPhysicsSettings(MOMSDAY_ASSET_DIR, problems)) << problems.ToString();
    ASSERT_TRUE(test::LoadShippedLevel(world, kLookoutLevel, problems)) << problems.ToString();
    hero = world.FindWithTag("Player")->GetComponent<HeroCtrl>();
    ASSERT_NE(hero, nullptr);
    // The rig as loaded is the pose the joints take their frames from at the first step.
    for (engine::CharacterJoint* joint : world.FindObjectsOfType<engine::CharacterJoint>()) {
      if (!joint->connectedBody) continue;
      const engine::Transform& bone = joint->GetTransform();
      const engine::Transform& parent = joint->connectedBody->GetTransform();
      const Vector3 twist = joint->axis.Normalized();
      const Vector3 swing = (joint->swingAxis - twist * Vector3::Dot(joint->swingAxis, twist)).Normalized();
      const Quaternion frame = Quaternion::LookRotation(Vector3::Cross(twist, swing), swing);
      ASSERT_LT(Vector3::Distance(frame * Vector3::Right(), twist), 1e-4f);
      joints.push_back({joint, Vector3::Distance(bone.Position(), parent.Position()),
                        Quaternion::Inverse(parent.Rotation()) * bone.Rotation(), frame});
    }
    for (engine::Collider* collider : world.FindObjectsOfType<engine::Collider>()) {
      const ColliderGeometry shape = collider->Geometry();
      if (collider->IsTrigger() || collider->AttachedRigidbody() != nullptr ||
          shape.shape != ColliderGeometry::Shape::Box) {
        continue;
      }
      statics.push_back(shape);
    }
    world.Step(kFrame);
    world.FindObjectOfType<LevelManager>()->HideInstruction();
  }
  void TearDown() override {
    GameManager::ResetInstance();
    Preferences::ResetInstance();
    engine::Services::Reset();
  }

  // How deep the bone's shape lies inside the house's solid boxes.
  float Penetration(const engine::CharacterJoint& bone) const {
    float deepest = 0;
    for (const Ball& ball : Balls(bone.GetComponent<engine::Collider>()->Geometry())) {
      for (const ColliderGeometry& solid : statics) {
        const float reach = solid.half_extents.Magnitude() + ball.radius;
        if ((ball.centre - solid.position).SqrMagnitude() > reach * reach) continue;
        deepest = std::max(deepest, ball.radius - SignedDistance(solid, ball.centre));
      }
    }
    return deepest;
  }

  engine::World world;
  HeroCtrl* hero = nullptr;
  std::vector<Held> joints;
  std::vector<ColliderGeometry> statics;
};

TEST_P(RigRagdoll, StaysJointedWithinABodysLimitsAndRestsUntilSheStands) {
  const ThrowCase& c = GetParam();
  ASSERT_EQ(joints.size(), 10u);
  hero->Owner().GetTransform().SetPosition(c.at);
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  hero->Owner().GetTransform().SetPosition(c.at + Vector3(0, c.lift, 0));
  hero->rb->SetVelocity(c.velocity);
  hero->startRagdoll = true;
  auto* joystick = world.FindObjectOfType<engine::Joystick>();
  joystick->Hold({0, c.stick});
  world.Step(kFrame);
  joystick->Hold({});
  ASSERT_EQ(hero->baseState, BaseState::PhysX);

  float worst_bend = 0, worst_sink = 0;
  std::string bent, sunk;
  int frames = 0;
  for (; frames < 60 * 6 && hero->baseState == BaseState::PhysX; ++frames) {
    world.Step(kFrame);
    for (const Held& held : joints) {
      const Vector3 p = held.joint->GetTransform().Position();
      const std::string bone = held.joint->Owner().Name();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << bone << " at frame " << frames;
      ASSERT_GT(p.y, c.lowest) << bone << " went through the ground at frame " << frames;
      ASSERT_GT(p.z, kBackWall + 0.1f) << bone << " went through the wall at frame " << frames;
      const float apart = Vector3::Distance(p, held.joint->connectedBody->GetTransform().Position());
      ASSERT_NEAR(apart, held.rest_distance, kStretch) << bone << " came loose at frame " << frames;
      if (const float past = PastLimits(held); past > worst_bend) {
        worst_bend = past;
        bent = bone + " at frame " + std::to_string(frames);
      }
      if (const float sink = Penetration(*held.joint); sink > worst_sink) {
        worst_sink = sink;
        sunk = bone + " at frame " + std::to_string(frames);
      }
    }
  }
  EXPECT_LE(worst_bend, kPastLimit) << "degrees past its limits: " << bent;
  EXPECT_LE(worst_sink, kPenetration) << "metres deep: " << sunk;
  EXPECT_EQ(hero->baseState, BaseState::Base) << "still limp after six seconds";
  EXPECT_TRUE(hero->Grounded());
}

// Her body goes limp 0.85 s into a fall, so off the lookout's 5 m edge she is 1.5 m up
// and falling at 8.3 m/s. The garden steps climb toward +x from x = -2 at z = 26.8, 0.2 m
// high and 0.3 m deep each; the fifteenth's top is 3 m up at x = 2.35, and the pool lies
// past their -z side.
constexpr float kGround = -0.05f;
constexpr float kPoolFloor = -3.0f;
INSTANTIATE_TEST_SUITE_P(
    House, RigRagdoll,
    testing::Values(ThrowCase{"OnTheLawn", {-3, 0, 28.5f}, 0, {0, 0, 0}, 0, kGround},
                    ThrowCase{"RunningIntoTheHouseWall", {0, 0, 14.5f}, 0, {0, 0, -12}, 0, kGround},
                    ThrowCase{"ThrownForwardAtFullStick", {-3, 0, 28.5f}, 0, {0, 0, 0}, 1, kGround},
                    ThrowCase{"LimpFiveMetresUp", {-3, 0, 28.5f}, 5, {0, 0, 0}, 0, kGround},
                    ThrowCase{"OffTheLookout", {-3, 0, 28.5f}, 1.5f, {1.5f, -8.3f, 0}, 0, kGround},
                    ThrowCase{"LimpOnTheSteps", {2.35f, 3, 26.8f}, 0, {0, 0, 0}, 0, kPoolFloor},
                    ThrowCase{"ThrownDownTheSteps", {2.35f, 3, 26.8f}, 0.2f, {-5, 0, 0}, 0, kPoolFloor},
                    ThrowCase{"OffTheStepsSideways", {2.35f, 3, 26.8f}, 0.2f, {0, 0, 2}, 0, kPoolFloor}),
    [](const testing::TestParamInfo<ThrowCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game
