/*
 * Checks ray, sphere and capsule casts against shapes whose hit distances can be worked out by
 * hand. Tests build colliders with the PhysicsFixture helpers and then call the static casts on
 * Physics; the geometry tables get a fresh world for each row. The later tests cover masks,
 * trigger flags and the moment a moved transform reaches a query: no step is needed, but a move on
 * layers the mask leaves out may wait for a later query or step. There the order of calls matters,
 * since a query may itself bring objects up to date.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/PhysicsFixture.h"

namespace engine::physics_test {
namespace {

constexpr float kRayTolerance = 1e-4f;
// Bullet's convex cast stops within a millimetre of the contact.
constexpr float kSweepTolerance = 2e-3f;

// Compares axis by axis and goes on after a mismatch, so one failure shows every axis that is off
// along with the whole vector.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what << ": " << got;
  EXPECT_NEAR(got.y, want.y, tolerance) << what << ": " << got;
  EXPECT_NEAR(got.z, want.z, tolerance) << what << ": " << got;
}

using PhysicsQueries = PhysicsFixture;

// One row of a geometry table. The shapes and the cast are stored as functions because the world
// they need does not exist until RunCases reaches the row.
struct CastCase {
  const char* name;
  std::function<void(PhysicsQueries&)> build;
  std::function<std::optional<RaycastHit>()> cast;
  // How far the ray or the swept shape travels before contact; for a sweep this is the path of its
  // centre, not the distance to the contact point.
  float distance;
  Vector3 normal;
};

// Each case in a world of its own, against shapes of known size.
void RunCases(PhysicsQueries& fixture, const std::vector<CastCase>& cases, float tolerance) {
  for (const CastCase& c : cases) {
    World world;
    // Turns the fixture towards this row's world. It is declared after the world, so it is
    // destroyed first and the world outlives it.
    PhysicsQueries::Scope scope(fixture, world);
    c.build(fixture);
    const std::optional<RaycastHit> hit = c.cast();
    // A miss leaves RunCases at once, since there is no hit to read, and the rows after it do not
    // run.
    ASSERT_TRUE(hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, tolerance) << c.name;
    // Normals get ten times the slack of distances: 1e-3 for rays and 2e-2 for sweeps.
    ExpectNear(hit->normal, c.normal, tolerance * 10, std::string(c.name) + " normal");
  }
}

TEST_F(PhysicsQueries, RayDistancesAgainstKnownShapes) {
  // About 0.707, each component of a unit normal that points halfway between two axes.
  const float s = std::sqrt(0.5f);
  // Distances are the centre's minus the shape's depth at the ray. The turned box has a half
  // diagonal of 1.414, so 0.5 off centre its face is 0.914 before z = 5, giving 4.086. The sphere
  // at x = 0.6 has depth sqrt(1 - 0.36) = 0.8, giving 4.2. A capsule of height 3 and radius 0.5
  // has its cap centres 1 from the middle: a ray at y = 1.4 is 0.4 above one, has depth 0.3 and
  // gives 4.7 with normal (0, 0.4 / 0.5, -0.3 / 0.5).
  RunCases(*this,
           {
               {"box face", [](PhysicsQueries& f) { f.Box("b", {0, 0, 5}, {2, 2, 2}); },
                [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}); }, 4, {0, 0, -1}},
               {"box turned 45 degrees", [](PhysicsQueries& f) { f.Box("b", {0, 0, 5}, {2, 2, 2})->GetTransform().SetEulerAngles({0, 45, 0}); },
                [] { return Physics::Raycast({0.5f, 0, 0}, {0, 0, 1}); }, 5 - (std::sqrt(2.0f) - 0.5f), {s, 0, -s}},
               {"box on a scaled object", [](PhysicsQueries& f) { f.Box("b", {0, 0, 0}, {1, 1, 1})->GetTransform().SetLocalScale({2, 1, 1}); },
                [] { return Physics::Raycast({-5, 0, 0}, {1, 0, 0}); }, 4, {-1, 0, 0}},
               {"sphere off centre", [](PhysicsQueries& f) { f.Sphere("s", {0, 0, 5}, 1); },
                [] { return Physics::Raycast({0.6f, 0, 0}, {0, 0, 1}); }, 4.2f, {0.6f, 0, -0.8f}},
               {"capsule side", [](PhysicsQueries& f) { f.Capsule("c", {0, 0, 5}, 0.5f, 3); },
                [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}); }, 4.5f, {0, 0, -1}},
               {"capsule cap", [](PhysicsQueries& f) { f.Capsule("c", {0, 0, 5}, 0.5f, 3); },
                [] { return Physics::Raycast({0, 1.4f, 0}, {0, 0, 1}); }, 4.7f, {0, 0.8f, -0.6f}},
               {"capsule along x, from above", [](PhysicsQueries& f) { f.Capsule("c", {0, 0, 0}, 0.5f, 3)->SetDirection(CapsuleDirection::X); },
                [] { return Physics::Raycast({1.2f, 5, 0}, {0, -1, 0}); }, 5 - std::sqrt(0.21f), {0.4f, std::sqrt(0.21f) / 0.5f, 0}},
               {"line to a box", [](PhysicsQueries& f) { f.Box("b", {0, 0, 5}, {2, 2, 2}); },
                [] { return Physics::Linecast({0, 0, 0}, {0, 0, 4.5f}); }, 4, {0, 0, -1}},
           },
           kRayTolerance);
}

TEST_F(PhysicsQueries, SweepDistancesAgainstKnownShapes) {
  // A sweep stops short by the moving shape's own radius as well: to the box, 5 - 1 - 0.5 = 3.5,
  // and to the capsule, 5 - 0.5 - 0.25 = 4.25. CapsuleCast takes the centres of the two end
  // spheres, so the upright one from -0.5 to 0.5 with radius 0.5 is 2 tall. The one dropped from y
  // = 3 meets the floor's top at 0.5 after 3 - 0.5 - 0.5 = 2.
  RunCases(*this,
           {
               {"sphere to a box", [](PhysicsQueries& f) { f.Box("b", {0, 0, 5}, {2, 2, 2}); },
                [] { return Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}); }, 3.5f, {0, 0, -1}},
               {"sphere to a sphere", [](PhysicsQueries& f) { f.Sphere("s", {0, 0, 5}, 1); },
                [] { return Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}); }, 3.5f, {0, 0, -1}},
               {"sphere to a capsule", [](PhysicsQueries& f) { f.Capsule("c", {0, 0, 5}, 0.5f, 3); },
                [] { return Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}); }, 4.25f, {0, 0, -1}},
               {"upright capsule to a box", [](PhysicsQueries& f) { f.Box("b", {0, 0, 5}, {2, 2, 2}); },
                [] { return Physics::CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 0, 1}); }, 3.5f, {0, 0, -1}},
               {"lying capsule down onto a floor", [](PhysicsQueries& f) { f.Box("floor", {0, 0, 0}, {10, 1, 10}); },
                [] { return Physics::CapsuleCast({-1, 3, 0}, {1, 3, 0}, 0.5f, {0, -1, 0}); }, 2, {0, 1, 0}},
               {"lying capsule across a standing one", [](PhysicsQueries& f) { f.Capsule("post", {0, 0, 5}, 0.5f, 4); },
                [] { return Physics::CapsuleCast({-1, 0, 0}, {1, 0, 0}, 0.5f, {0, 0, 1}); }, 4, {0, 0, -1}},
           },
           kSweepTolerance);
}

TEST_F(PhysicsQueries, HitGivesPointColliderObjectAndBody) {
  auto* root = Place("Hero", {0, 0, 5});
  Rigidbody* body = root->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  // The position is in world space even with a parent: the front face is at z = 4, not 9. The
  // collider sits on a child of the body's object, so the hit's object is the arm while its
  // rigidbody is the hero's.
  BoxCollider* box = Box("Arm", {0, 0, 5}, {2, 2, 2}, root);
  const std::optional<RaycastHit> hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  ExpectNear(hit->point, {0, 0, 4}, kRayTolerance, "point");
  EXPECT_EQ(hit->GetCollider(), box);
  EXPECT_EQ(hit->Object(), &box->Owner());
  EXPECT_EQ(hit->GetRigidbody(), body);
  world.Destroy(root);
  Steps(1);
  // A hit kept past the end of its object answers null instead of handing out a dangling pointer.
  EXPECT_EQ(hit->GetCollider(), nullptr);
  EXPECT_EQ(hit->Object(), nullptr);
}

TEST_F(PhysicsQueries, RayIgnoresWhatContainsItsStartAndSweepWhatItOverlaps) {
  Box("around", {0, 0, 0}, {2, 2, 2});
  Box("ahead", {0, 0, 5}, {2, 2, 2});
  // The start is inside the first box, whose faces are 1 away, so the ray passes out of it and
  // reports the next one.
  const auto ray = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->Object()->Name(), "ahead");
  // Starts touching the first box's face from outside: that one counts.
  const auto from_face = Physics::Raycast({0, 0, -1}, {0, 0, 1});
  ASSERT_TRUE(from_face);
  EXPECT_EQ(from_face->Object()->Name(), "around");
  EXPECT_NEAR(from_face->distance, 0, kRayTolerance);

  // A hanging climber's probe: a capsule already against the ledge finds the next one.
  const auto sphere = Physics::SphereCast({0, 0, 1.2f}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->Object()->Name(), "ahead");
  EXPECT_NEAR(sphere->distance, 2.3f, kSweepTolerance);
  const auto capsule = Physics::CapsuleCast({-2, 0, 1.2f}, {2, 0, 1.2f}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->Object()->Name(), "ahead");
  EXPECT_NEAR(capsule->distance, 2.3f, kSweepTolerance);
}

TEST_F(PhysicsQueries, TriggersAreSkippedUnlessAskedFor) {
  // The trigger stands nearer than the wall, so which name comes back shows whether triggers were
  // counted.
  Box("zone", {0, 0, 3}, {2, 2, 2})->SetIsTrigger(true);
  Box("wall", {0, 0, 8}, {2, 2, 2});
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->Object()->Name(), "wall");
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::kEverything, TriggerHits::Collide)->Object()->Name(),
            "zone");
  EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1})->Object()->Name(), "wall");
  EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, LayerMask::kEverything, TriggerHits::Collide)
                ->Object()
                ->Name(),
            "zone");
}

TEST_F(PhysicsQueries, MaskDistanceAndNearestFirst) {
  // Made far to near, so that creation order cannot pass for distance order.
  for (int i = 4; i >= 1; --i) {
    BoxCollider* box = Box("box" + std::to_string(i), {0, 0, 3.0f * i}, {1, 1, 1});
    // Even boxes go on layer 9 and odd ones on 8, so the nearest on layer 9 is box2, with box1 in
    // front of it to be passed over.
    box->Owner().SetLayer(i % 2 == 0 ? 9 : 8);
  }
  Physics::IgnoreLayerCollision(8, 9);  // casts do not look at the layer pairs
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->Object()->Name(), "box1");
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of({9}))->Object()->Name(), "box2");
  EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100, LayerMask::Of({9}))->Object()->Name(), "box2");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::kNothing));
  // The first box's face is at 2.5: a reach of 2.4 falls short and a reach of exactly 2.5 counts.
  // The sphere below would touch after 2.5 - 0.5 = 2.0, just past its limit of 1.9.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.5f));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 1.9f));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2.4f}));
}

// Sweeps pick their candidates by the layers and trigger flags of every collider an
// object is made of: a static one, a body of one collider, a body of two on child
// objects of their own layers; layers changed after they joined count at once.
TEST_F(PhysicsQueries, SweepsFilterByEachCollidersLayerAndTriggerFlag) {
  BoxCollider* wall = Box("wall", {0, 0, 3}, {2, 2, 0.2f});
  wall->Owner().SetLayer(3);
  GameObject* cart = Place("cart", {0, 0, 6});
  // The body goes on the cart box itself, not on the cart, so the zone made next is a sibling
  // outside that body.
  Body(Box("cart box", {0, 0, 6}, {2, 2, 0.2f}, cart), false)->SetIsKinematic(true);
  // The zone's front is at z = 5 and the cart box's at 5.9, both on layer 0, so the zone is hit
  // first whenever triggers count.
  BoxCollider* zone = Box("cart zone", {0, 0, 6}, {2, 2, 2}, cart);
  zone->SetIsTrigger(true);
  GameObject* rig = Place("rig", {0, 0, 9});
  // The body is on the parent, which has no collider of its own; its two colliders sit on children
  // with layers 5 and 6.
  rig->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Box("rig front", {0, 0, 9}, {2, 2, 0.2f}, rig)->Owner().SetLayer(5);
  GameObject& back = Box("rig back", {0, 0, 10}, {2, 2, 0.2f}, rig)->Owner();
  back.SetLayer(6);
  // Gives the name of the first object hit, or "nothing" for a miss, so hits and misses compare in
  // the same way.
  const auto first = [](int mask, TriggerHits triggers) -> std::string {
    const auto hit = Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100, mask, triggers);
    return hit ? hit->Object()->Name() : "nothing";
  };
  struct Case {
    int mask;
    TriggerHits triggers;
    const char* hit;
  };
  const auto check = [&](const char* when, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(first(c.mask, c.triggers), c.hit) << when << ", mask " << c.mask;
  };
  // With mask 6 the sweep goes through the rig's front and hits its back, although both belong to
  // one body: the filter works by collider, not by body.
  check("as built", {{LayerMask::kEverything, TriggerHits::Ignore, "wall"},
                     {LayerMask::Of({0}), TriggerHits::Ignore, "cart box"},
                     {LayerMask::Of({0}), TriggerHits::Collide, "cart zone"},
                     {LayerMask::Of({6}), TriggerHits::Collide, "rig back"},
                     {LayerMask::Of({5, 6}), TriggerHits::Ignore, "rig front"},
                     {LayerMask::Of({7}), TriggerHits::Collide, "nothing"}});
  // No step or rebuild comes between these changes and the checks. Layer 4 now holds both the zone
  // and the rig's back, so the trigger setting alone decides which of them is hit.
  wall->Owner().SetLayer(7);
  zone->Owner().SetLayer(4);
  back.SetLayer(4);
  check("layers changed", {{LayerMask::Of({7}), TriggerHits::Ignore, "wall"},
                           {LayerMask::Of({3}), TriggerHits::Ignore, "nothing"},
                           {LayerMask::Of({0}), TriggerHits::Collide, "cart box"},
                           {LayerMask::Of({4}), TriggerHits::Collide, "cart zone"},
                           {LayerMask::Of({4}), TriggerHits::Ignore, "rig back"},
                           {LayerMask::Of({6}), TriggerHits::Collide, "nothing"}});
}

TEST_F(PhysicsQueries, BadArgumentsHitNothing) {
  // Stands in the way of the well-formed casts, so a miss below is due to the argument and not to
  // an empty world.
  Box("b", {0, 0, 5}, {2, 2, 2});
  const float nan = std::nanf("");
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nan));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1, {0, 0, 1}));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}));
  EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0, {0, 0, 2}));  // a ray
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}));       // any length of direction
}

TEST_F(PhysicsQueries, CastsSeeTransformsAsTheyStandWithoutAStep) {
  // The door's origin is the hinge and the panel hangs 5 away from it, so turning the door moves
  // the panel without touching the panel's own transform.
  GameObject* door = Place("door", {0, 0, 0});
  Box("panel", {0, 0, 5}, {2, 2, 0.2f}, door);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  door->GetTransform().SetEulerAngles({0, 90, 0});  // swings the panel to x = 5
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->Object()->Name(), "panel");
  // Switching off the parent takes the panel out of queries at once, and switching it back on
  // returns it where it now stands.
  door->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  door->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

// A query brings up to date only what it could hit; the rest waits for the next query
// that looks at its layer, or for the step.
TEST_F(PhysicsQueries, MovesOfLayersAQueryIgnoresWaitForOneThatLooks) {
  GameObject* door = Place("door", {0, 0, 0});
  BoxCollider* panel = Box("panel", {0, 0, 5}, {2, 2, 0.2f}, door);
  panel->Owner().SetLayer(8);
  Rigidbody* body = Body(Box("lift", {5, 0, 0}, {1, 1, 1}), false);
  body->SetIsKinematic(true);
  body->Owner().SetLayer(8);
  const int others = ~LayerMask::Of({8});
  // Settles both objects where they were built, so that the moves below are the ones left waiting.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  door->GetTransform().SetEulerAngles({0, 90, 0});  // the panel to x = 5, in front of the lift
  body->GetTransform().SetPosition({5, 3, 0});
  // The mask leaves out layer 8, so this query may skip the moves but must not lose them.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, others));
  const auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::Of({8}));
  ASSERT_TRUE(hit);
  // The lift's old face at x = 4.5 is nearer than the turned panel's at 4.9, so getting the panel
  // shows that both moves were taken up, not just the door's.
  EXPECT_EQ(hit->Object()->Name(), "panel");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of({8})));

  body->GetTransform().SetPosition({5, 6, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100, others));
  // No query has looked at layer 8 since the second move, so the step has to pick it up rather
  // than keep the body at its old height.
  Steps(1);
  ExpectNear(body->Position(), {5, 6, 0}, kRayTolerance, "the lift after the step");
}

// Walks of moved objects skip branches without physics: a collider moved or added under
// such a branch makes it one with physics, so that moving the branch moves the collider.
TEST_F(PhysicsQueries, CollidersComingUnderBranchesWithoutPhysicsFollowThem) {
  GameObject* rig = Place("rig", {0, 0, 0});
  GameObject* arm = Place("arm", {0, 0, 0}, rig);
  GameObject* hand = Place("hand", {0, 0, 0}, rig);
  BoxCollider* panel = Box("panel", {0, 0, 5}, {2, 2, 0.2f});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // The arm stands at the origin, so the panel stays at z = 5 and only the rig's move below lifts
  // it.
  panel->GetTransform().SetParent(&arm->GetTransform());
  rig->GetTransform().SetPosition({0, 10, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  const auto moved = Physics::Raycast({0, 10, 0}, {0, 0, 1});
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->Object()->Name(), "panel");

  // The knuckle moved before anything below it had physics; its moves count from then on.
  GameObject* knuckle = Place("knuckle", {0, 10, 0}, hand);
  Box("finger", {0, 10, -5}, {1, 1, 1}, knuckle);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, -1}));
  // Raises the rig from 10 to 20, and the finger goes with it through hand and knuckle, from y =
  // 10 to y = 20.
  rig->GetTransform().SetPosition({0, 20, 0});
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, -1}));
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, 0, -1}));
  // Moves the knuckle alone, which checks that its own moves are tracked and not only those of the
  // rig above it.
  knuckle->GetTransform().SetPosition({0, 30, 0});
  EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, 0, -1}));
  const auto followed = Physics::Raycast({0, 30, 0}, {0, 0, -1});
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->Object()->Name(), "finger");
}

// A waiting body that takes on a layer through one of its colliders is brought up to
// date by the next query that looks at that layer.
TEST_F(PhysicsQueries, AWaitingBodyIsSeenOnALayerItTakesOnWhileItWaits) {
  Rigidbody* body = Body(Box("lift", {5, 0, 0}, {1, 1, 1}), false);
  body->SetIsKinematic(true);
  body->Owner().SetLayer(8);
  // A second collider of the same body, on a child, so one of the two can change layer while the
  // other stays on 8.
  Box("step", {5, 0, 1}, {1, 1, 1}, &body->Owner())->Owner().SetLayer(8);
  const int others = ~LayerMask::Of({8});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::Of({8})));
  body->GetTransform().SetPosition({5, 3, 0});
  // Leaves the body waiting, as both its colliders are on layer 8 at this point.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100, others));
  // The body was left waiting under layer 8 alone; from here on a query for layer 3 must find it
  // too.
  body->GetTransform().Find("step")->Owner().SetLayer(3);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 100, LayerMask::Of({3})));
  // Aimed at the new place of the step, y = 3 and z = 1; at its old height the ray would pass over
  // it. Its face is at 5 - 0.5 = 4.5.
  const auto hit = Physics::Raycast({0, 3, 1}, {1, 0, 0}, 100, LayerMask::Of({3}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Object()->Name(), "step");
  EXPECT_NEAR(hit->distance, 4.5f, kRayTolerance);
}

TEST_F(PhysicsQueries, ColliderRaycastTestsThatColliderAlone) {
  SphereCollider* sphere = Sphere("s", {0, 0, 5}, 1);
  // Its face at z = 1.5 would win an ordinary raycast, so a distance of 4 shows that only the
  // sphere was tested.
  Box("in front", {0, 0, 2}, {1, 1, 1});
  const auto hit = sphere->Raycast(Ray({0, 0, 0}, {0, 0, 1}), 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4, kRayTolerance);
  EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 0}, {0, 0, 1}), 3.9f));
  // Starts at the sphere's centre: as with the world's raycast, a ray does not hit the shape that
  // contains its start.
  EXPECT_FALSE(sphere->Raycast(Ray({0, 0, 5}, {0, 0, 1}), 10));
}

}  // namespace
}  // namespace engine::physics_test
