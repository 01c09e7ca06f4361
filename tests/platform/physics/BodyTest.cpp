/*
 * Builds small scenes of rigid bodies, advances them by fixed steps and compares placements and
 * velocities with values worked out by hand. Setters and transform moves feed a body before a
 * step, and the step writes its result back to the transform, so a test acts, calls Steps and then
 * reads. Complaints about refused values gather in the fixture's errors list. Tests that repeat a
 * scene make a fresh World and Scope for each round, so one round leaves nothing for the next.
 * Passing false to Body keeps gravity off, which isolates the motion under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsFixture.h"

namespace engine::physics_test {
namespace {

// Must equal the time Steps(1) advances, since the expected values are computed from it: 50 steps
// make one second.
constexpr float kStep = 0.02f;

using PhysicsBodies = PhysicsFixture;

TEST_F(PhysicsBodies, FallUnderGravityOneStepAtATime) {
  Rigidbody* ball = Body(Sphere("ball", {0, 10, 0}, 0.5f));
  Steps(50);
  // Each step adds g × step to the velocity, then moves by the new velocity.
  EXPECT_NEAR(ball->Velocity().y, -9.81f, 1e-3f);
  // The distances of steps 1 to 50 add up to 9.81 × 0.0004 × 1275 = 5.003 m. The continuous
  // formula would give 4.905 m, far outside the tolerance, so this pins the order of integration.
  EXPECT_NEAR(ball->GetTransform().Position().y, 10 - 9.81f * kStep * kStep * (50 * 51 / 2), 1e-3f);
  EXPECT_NEAR(ball->Position().y, ball->GetTransform().Position().y, 1e-5f);
}

// The rule divides the velocity by 1 + drag × step in each step. For drag 100 the divisor is 3, so
// 10 becomes 3.33 after one step and keeps shrinking without reaching zero or changing sign.
TEST_F(PhysicsBodies, DragFollowsOurRuleForAnyAmount) {
  // The library's own damping would clamp at 1 and stop the last one dead.
  for (const float drag : {0.0f, 1.4f, 100.0f}) {
    // A new world per drag value keeps the spheres, all placed at the origin, from meeting. It is
    // declared before the scope so that the scope is destroyed first.
    World other;
    Scope scope(*this, other);
    Rigidbody* body = Body(Sphere("s", {0, 0, 0}, 0.5f), false);
    body->SetDrag(drag);
    body->SetVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 10 / (1 + drag * kStep), 1e-4f) << "drag " << drag;
    Steps(9);
    EXPECT_NEAR(body->Velocity().x, 10 / std::pow(1 + drag * kStep, 10.0f), 1e-3f) << "drag " << drag;
  }
}

TEST_F(PhysicsBodies, ComeToRestOnTheFloorWithChildCollidersAlong) {
  // Centre -0.5 and height 1 put the floor's top at y = 0, so resting heights can be read as
  // distances above it.
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* crate = Body(Box("crate", {0, 3, 0}, {1, 1, 1}));
  // A body takes the colliders of children that have no body of their own.
  GameObject* hero = Place("hero", {4, 3, 0});
  Rigidbody* hero_body = hero->AddComponent<Rigidbody>();
  // With rotation frozen the hero cannot roll over on its single round foot, so it stays straight
  // above it.
  hero_body->SetFreezeRotation(true);
  // The position is in world space although the sphere gets a parent: it sits 0.5 m below the
  // hero.
  Sphere("feet", {4, 2.5f, 0}, 0.5f, hero);
  // Several colliders make one compound body.
  GameObject* table = Place("table", {-4, 3, 0});
  table->AddComponent<Rigidbody>();
  Box("leg", {-5, 2.5f, 0}, {0.2f, 1, 0.2f}, table);
  Box("leg", {-3, 2.5f, 0}, {0.2f, 1, 0.2f}, table);
  Steps(150);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
  // The foot's centre is 0.5 m below the hero and its radius adds another 0.5 m, so the hero rests
  // at 1.0.
  EXPECT_NEAR(hero->GetTransform().Position().y, 1.0f, 0.02f);
  EXPECT_NEAR(hero->Children()[0]->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(table->GetTransform().Position().y, 1.0f, 0.02f);  // legs 1 m tall, 0.5 m below it
  EXPECT_NEAR(table->Children()[1]->GetTransform().Position().x, -3, 0.02f);
}

TEST_F(PhysicsBodies, AColliderMovedUnderABodyGoesWithItAndBackWhenTakenOut) {
  BoxCollider* box = Box("box", {0, 5, 0}, {1, 1, 1});
  Rigidbody* ball = Body(Sphere("ball", {3, 5, 0}, 0.5f));
  Steps(1);
  box->GetTransform().SetParent(&ball->GetTransform());
  // Ten steps of fall carry the box about 0.26 m down with the ball, well past the 0.1 m asked for
  // below.
  Steps(10);
  EXPECT_LT(box->GetTransform().Position().y, 4.9f);
  // A hit names the object that holds the collider, not the object whose body carries it.
  EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0})->Object(), &box->Owner());
  box->GetTransform().SetParent(nullptr);
  // Read after the box is taken out, so the exact comparison below shows that no body moves it any
  // more.
  const float left_at = box->GetTransform().Position().y;
  Steps(10);
  EXPECT_EQ(box->GetTransform().Position().y, left_at);
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsBodies, KinematicFollowsItsTransformAndSwitchesBothWays) {
  Rigidbody* body = Body(Box("lift", {0, 5, 0}, {1, 1, 1}));
  body->SetIsKinematic(true);
  Steps(10);
  // Exact equality is fair here: gravity does not act on a kinematic body, so nothing is ever
  // added to its height.
  EXPECT_EQ(body->GetTransform().Position().y, 5);
  body->GetTransform().SetPosition({2, 6, 0});
  Steps(1);
  EXPECT_NEAR(body->Position().x, 2, 1e-5f);
  EXPECT_NEAR(body->Position().y, 6, 1e-5f);

  // The 2 m jump made while kinematic must not turn into speed when the body becomes dynamic.
  body->SetIsKinematic(false);
  EXPECT_EQ(body->Velocity(), Vector3::Zero());  // starts from rest
  Steps(5);
  EXPECT_LT(body->Velocity().y, -0.9f);
  EXPECT_LT(body->GetTransform().Position().y, 6);

  // The body is falling at about 1 m/s here; the switch has to drop that speed, or it would show
  // up in the velocity or the held position.
  body->SetIsKinematic(true);
  const Vector3 held = body->GetTransform().Position();
  EXPECT_EQ(body->Velocity(), Vector3::Zero());
  Steps(10);
  EXPECT_EQ(body->GetTransform().Position(), held);
}

TEST_F(PhysicsBodies, KinematicMovePositionPushesWhatItMeets) {
  Rigidbody* pusher = Body(Box("pusher", {0, 0, 0}, {1, 1, 1}));
  pusher->SetIsKinematic(true);
  Rigidbody* crate = Body(Box("crate", {1.2f, 0, 0}, {1, 1, 1}), false);
  // The pusher advances 0.05 m a step. The gap between the faces is 0.2 m, so it closes after four
  // steps and the rest is pushing.
  for (int i = 1; i <= 20; ++i) {
    pusher->MovePosition({0.05f * i, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->GetTransform().Position().x, 1.0f, 1e-5f);
  // The pusher's front face ends at 1.5, which puts a touching crate's centre at 2.0; the bound
  // leaves 0.1 m for overlap in the contact.
  EXPECT_GT(crate->GetTransform().Position().x, 1.9f);
}

TEST_F(PhysicsBodies, MovingTheTransformOfADynamicBodyKeepsItsVelocity) {
  Rigidbody* body = Body(Sphere("s", {0, 0, 0}, 0.5f), false);
  body->SetVelocity({5, 0, 0});
  Steps(1);
  body->GetTransform().SetPosition({0, 3, 0});
  Steps(1);
  // The move set x back to 0, so only the second step's 0.1 m counts; a body that ignored the move
  // would be at 0.2.
  EXPECT_NEAR(body->GetTransform().Position().x, 5 * kStep, 1e-5f);
  EXPECT_NEAR(body->GetTransform().Position().y, 3, 1e-5f);
  EXPECT_NEAR(body->Velocity().x, 5, 1e-5f);
}

// A body without colliders is hit by no cast, so casts leave it waiting; the step must not.
TEST_F(PhysicsBodies, ABodyWithoutCollidersFollowsItsTransform) {
  GameObject* object = Place("bare", {0, 0, 0});
  Rigidbody* body = object->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Steps(1);
  object->GetTransform().SetPosition({1, 2, 3});
  // The cast has to stand between the move and the step. Without it this would only repeat the
  // plain kinematic case.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20).has_value());
  Steps(1);
  EXPECT_NEAR(Vector3::Distance(body->Position(), {1, 2, 3}), 0, 1e-5f);
}

TEST_F(PhysicsBodies, ConstraintsHoldFrozenAxes) {
  Rigidbody* body = Body(Sphere("s", {0, 5, 0}, 0.5f));
  body->SetConstraints(RigidbodyConstraints::kFreezePositionY | RigidbodyConstraints::kFreezeRotation);
  body->SetVelocity({1, 0, 0});
  body->SetAngularVelocity({0, 90, 0});
  // In 0.4 s an unfrozen body would fall about 0.8 m, while x, left free, advances by about 0.4 m.
  Steps(20);
  EXPECT_NEAR(body->GetTransform().Position().y, 5, 1e-5f);
  EXPECT_GT(body->GetTransform().Position().x, 0.3f);
  EXPECT_EQ(body->GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(PhysicsBodies, NonFiniteOrOutOfRangeValuesAreRefused) {
  Rigidbody* body = Body(Sphere("s", {0, 0, 0}, 0.5f), false);
  body->SetVelocity({1, 0, 0});
  const float nan = std::nanf("");
  body->SetVelocity({nan, 0, 0});
  body->SetAngularVelocity({0, INFINITY, 0});
  body->AddForce({nan, 0, 0});
  body->SetMass(0);
  body->SetDrag(-1);
  // Five refused calls give one error each, and the values from before them stay in force.
  EXPECT_EQ(errors.size(), 5u);
  EXPECT_EQ(body->Velocity(), Vector3(1, 0, 0));
  EXPECT_EQ(body->Mass(), 1);
  EXPECT_EQ(body->Drag(), 0);

  // A placement gone bad leaves the body where it was, its transform too, and the world usable.
  Steps(1);
  // Cleared so that the count below covers the bad placement alone.
  errors.clear();
  const Vector3 good = body->GetTransform().Position();
  body->GetTransform().SetPosition({nan, 0, 0});
  Steps(3);
  // One error for three steps: the bad placement is reported once and not again in later steps.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(std::isfinite(body->Position().x));
  // The body still moves at 1 m/s, so three steps may carry it 0.06 m from where it was.
  EXPECT_LT(Vector3::Distance(body->GetTransform().Position(), good), 0.1f) << body->GetTransform().Position();
  EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}));
}

TEST_F(PhysicsBodies, TheLayerPairSwitchLetsBodiesThrough) {
  BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  floor->Owner().SetLayer(9);
  Rigidbody* bone = Body(Sphere("bone", {0, 1, 0}, 0.5f));
  bone->Owner().SetLayer(8);
  Rigidbody* crate = Body(Box("crate", {3, 1, 0}, {1, 1, 1}));
  Steps(50);
  EXPECT_NEAR(bone->GetTransform().Position().y, 0.5f, 0.02f);
  // Switched off while resting: the resting body drops through at once.
  Physics::IgnoreLayerCollision(8, 9);
  // Asked in the opposite order from the call above, because the switch belongs to the pair and
  // not to a direction.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Steps(30);
  // Thirty steps of free fall cover 1.8 m, from 0.5 to about -1.3. A body that stayed asleep on
  // the floor would fail here.
  EXPECT_LT(bone->GetTransform().Position().y, -1);
  // The crate's layer was not switched off, so the same floor must go on holding it.
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
  Physics::IgnoreLayerCollision(8, 9, false);
  bone->GetTransform().SetPosition({0, 1, 0});
  // Moving the transform keeps the velocity, so the speed gained in the fall has to be cleared by
  // hand.
  bone->SetVelocity(Vector3::Zero());
  Steps(50);
  EXPECT_NEAR(bone->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodies, RestingBodiesSleepAndWakeWhenTouched) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* crate = Body(Box("crate", {0, 0.5f, 0}, {1, 1, 1}));
  Steps(200);
  EXPECT_TRUE(crate->IsSleeping());
  crate->SetVelocity({0, 2, 0});
  EXPECT_FALSE(crate->IsSleeping());
  Steps(1);
  // At 2 m/s less one step of gravity the crate rises about 0.036 m, to 0.536.
  EXPECT_GT(crate->GetTransform().Position().y, 0.52f);
}

TEST_F(PhysicsBodies, JointHoldsTheBoneAtItsAnchor) {
  Rigidbody* upper = Body(Capsule("upper", {0, 5, 0}, 0.2f, 1));
  upper->SetIsKinematic(true);
  Rigidbody* lower = Body(Capsule("lower", {0, 4, 0}, 0.2f, 1));
  auto* joint = lower->Owner().AddComponent<CharacterJoint>();
  joint->connectedBody = Ref<Rigidbody>(upper);
  // In the lower bone's own space: 4 + 0.5 = 4.5, the height where the two capsules' ends meet.
  joint->anchor = {0, 0.5f, 0};
  lower->SetVelocity({3, 0, 0});
  Steps(100);
  // Measured through the moving bone's transform, so any stretch of the joint during the swing
  // shows up as distance.
  const Vector3 anchor = lower->GetTransform().TransformPoint({0, 0.5f, 0});
  EXPECT_LT(Vector3::Distance(anchor, {0, 4.5f, 0}), 0.05f) << anchor;
}

// A knee: twist about the right axis from straight (0) to bent back (120). Turning the
// lower bone about +X swings its foot back, as a positive rotation about X does.
TEST_F(PhysicsBodies, TwistLimitsHoldInTheSenseOfTheTwistAxis) {
  for (const float spin : {-400.0f, 400.0f}) {
    World other;
    Scope scope(*this, other);
    Rigidbody* upper = Body(Capsule("upper", {0, 5, 0}, 0.1f, 1), false);
    upper->SetIsKinematic(true);
    Rigidbody* lower = Body(Capsule("lower", {0, 4, 0}, 0.1f, 1), false);
    auto* joint = lower->Owner().AddComponent<CharacterJoint>();
    joint->connectedBody = Ref<Rigidbody>(upper);
    joint->anchor = {0, 0.5f, 0};
    joint->lowTwistLimit = -2;
    joint->highTwistLimit = 120;
    joint->swing1Limit = 5;
    joint->swing2Limit = 5;
    Steps(1);
    for (int i = 0; i < 60; ++i) {
      // Set again before each step, so the bone keeps pressing against the limit instead of
      // bouncing off or settling.
      lower->SetAngularVelocity({spin, 0, 0});
      Steps(1);
    }
    const Vector3 down = lower->GetTransform().Up() * -1.0f;
    // The uneven limits expose a flipped sign: with the sense reversed the two runs would end near
    // 2 and -120 instead of 120 and -2.
    EXPECT_NEAR(Vector3::SignedAngle({0, -1, 0}, down, Vector3::Right()), spin > 0 ? 120 : -2, 3) << down;
  }
}

// A small body fast enough to cross a thin wall within one step still stops at it.
TEST_F(PhysicsBodies, AFastSmallBodyDoesNotPassThroughAThinWall) {
  Box("wall", {0, 0, 2}, {4, 4, 0.1f});
  Rigidbody* ball = Body(Sphere("ball", {0, 0, 0}, 0.05f), false);
  ball->SetVelocity({0, 0, 40});  // 0.8 m a step
  // Unhindered, the ball would be at 0.8, 1.6 and then 2.4, so no step would end inside the wall,
  // which spans z 1.95 to 2.05.
  Steps(10);
  EXPECT_LT(ball->GetTransform().Position().z, 2) << ball->GetTransform().Position();
}

TEST_F(PhysicsBodies, TheSameSceneStepsTheSameWayEveryRun) {
  // Returns plain numbers rather than bodies, because the world and its bodies are gone when the
  // call returns.
  const auto run = [this] {
    World other;
    Scope scope(*this, other);
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
      // The small sideways offsets make the falling stacks collide off centre, so the outcome
      // depends on the order in which contacts are solved.
      bodies.push_back(Body(Box("crate" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, {1, 1, 1})));
      bodies.push_back(Body(Sphere("ball" + std::to_string(i), {2 + 0.2f * i, 1.0f + 1.1f * i, 0}, 0.4f)));
    }
    Steps(120);
    std::vector<float> placements;
    for (Rigidbody* body : bodies) {
      const Transform& t = body->GetTransform();
      placements.insert(placements.end(), {t.Position().x, t.Position().y, t.Position().z, t.Rotation().x,
                                           t.Rotation().y, t.Rotation().z, t.Rotation().w});
    }
    return placements;
  };
  // Compared without tolerance, float by float: even a difference in the last bit counts as a
  // different run.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine::physics_test
