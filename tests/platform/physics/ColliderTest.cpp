/*
 * Checks colliders apart from motion: the world boxes they report, the arithmetic of Bounds,
 * changes of shape at run time and the limits on values read from scene files. Shapes are built
 * through the fixture and examined by GetBounds or by a ray, with no physics step in between. The
 * scene test goes another way, from JSON text through reading and building, and compares the
 * collected diagnostics.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::physics_test {
namespace {

using Colliders = PhysicsFixture;

// Compares centre and extents, which are half sizes, by distance, so the tolerance covers the
// three axes together. The text in `what` tells the calls apart when one fails.
void ExpectBounds(const Bounds& got, Vector3 center, Vector3 extents, const char* what) {
  EXPECT_LT(Vector3::Distance(got.center, center), 1e-5f) << what << ": " << got;
  EXPECT_LT(Vector3::Distance(got.extents, extents), 1e-5f) << what << ": " << got;
}

TEST_F(Colliders, BoundsAreWorldBoxesAroundTheShape) {
  BoxCollider* box = Box("box", {1, 2, 3}, {2, 2, 2});
  box->GetTransform().SetEulerAngles({0, 45, 0});
  // Turned by 45 degrees, the square of half width 1 reaches cos 45 + sin 45 = 1.414 along x and
  // z, while y is unchanged.
  ExpectBounds(box->GetBounds(), {1, 2, 3}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, "turned box");

  CapsuleCollider* capsule = Capsule("capsule", {0, 0, 0}, 0.5f, 3);
  capsule->SetCenter({0, 1.5f, 0});
  capsule->GetTransform().SetLocalScale({2, 1, 2});  // the radius takes the larger across
  // The radius becomes 0.5 × 2 = 1 across, and the height stays 3 × 1, so the half height is 1.5.
  ExpectBounds(capsule->GetBounds(), {0, 1.5f, 0}, {1, 1.5f, 1}, "scaled capsule");

  // A water volume's surface is the top of its box.
  BoxCollider* water = Box("WaterTrigger", {0, -2, 0}, {10, 3, 10});
  water->SetIsTrigger(true);
  // The top is the centre plus half the height: -2 + 1.5 = -0.5. Being a trigger does not change
  // the bounds.
  EXPECT_FLOAT_EQ(water->GetBounds().Max().y, -0.5f);

  water->SetEnabled(false);
  // A disabled collider reports default bounds and not its last box, so callers must not take the
  // result for a real place.
  EXPECT_EQ(water->GetBounds(), Bounds());
}

TEST(ColliderBounds, FacesThatMeetCountAsTouching) {
  // Built from centre and full size, so this box runs from -1 to 1 on each axis.
  const Bounds piece({0, 0, 0}, {2, 2, 2});
  // The neighbour starts at x = 1, exactly where the piece ends. The next line leaves a gap of
  // 0.001, which is enough to separate them.
  EXPECT_TRUE(piece.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(piece.Intersects(Bounds({2.001f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(piece.Contains({1, 1, 1}));
  EXPECT_FALSE(piece.Contains({1, 1, 1.001f}));
  Bounds grown = piece;
  // Grows only where the point lies outside: x up to 3 and y down to -2. The other four sides stay
  // as they were.
  grown.Encapsulate(Vector3{3, -2, 0});
  EXPECT_EQ(grown.Min(), Vector3(-1, -2, -1));
  EXPECT_EQ(grown.Max(), Vector3(3, 1, 1));
}

TEST_F(Colliders, ChangingTheShapeAtRunTimeTakesEffectAtTheNextQuery) {
  SphereCollider* sphere = Sphere("s", {0, 0, 5}, 1);
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4, 1e-4f);
  sphere->SetRadius(2);
  // The near side is now at 5 - 2 = 3, seen by the ray without a step in between.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 3, 1e-4f);
  sphere->SetCenter({0, 0, 1});
  // The centre is an offset from the object, so the sphere sits at z = 6 and its near side at 6 -
  // 2 = 4.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4, 1e-4f);
  sphere->SetRadius(0);
  sphere->SetRadius(std::nanf(""));
  // Zero and NaN are both refused with a logged error, and the radius of 2 set earlier survives.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(sphere->Radius(), 2);
}

TEST_F(Colliders, ScenesRefuseSizesAndBodyValuesOutOfRange) {
  // The component types named in the JSON have to be registered before the scene is read and
  // built.
  RegisterPhysicsTypes();
  scene_test::ScratchAssets assets;
  // One object for each kind of mistake, and "Fine" as the control that must cause no problem.
  // 1e39 is valid JSON but larger than a float can hold, so it must not slip through as infinity.
  assets.Write("scenes/Bad.json", R"({"name": "Bad", "objects": [
    {"name": "Flat", "components": [{"type": "BoxCollider", "fields": {"size": [1, 0, 1]}}]},
    {"name": "Inside", "components": [{"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "fields": {"radius": 0}}]},
    {"name": "Pill", "components": [{"type": "CapsuleCollider", "fields": {"radius": -0.5, "height": 0}}]},
    {"name": "Crate", "components": [{"type": "Rigidbody", "fields": {"mass": 0, "drag": -1, "constraints": 1}}]},
    {"name": "Far", "position": [1e39, 0, 0], "components": [{"type": "BoxCollider", "fields": {"center": [0, 1e39, 0]}}]},
    {"name": "Fine", "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": "Z"}},
                                    {"type": "Rigidbody", "fields": {"mass": 70, "drag": 1.4, "constraints": 112}}]}
  ]})");
  Diagnostics diagnostics;
  const std::optional<SceneAsset> asset = ReadSceneAsset(assets.Root() / "scenes/Bad.json", assets.Root(), diagnostics);
  // Reading still yields an asset despite the bad values, so that building can go on and report
  // the rest.
  ASSERT_TRUE(asset) << diagnostics.ToString();
  World trial;
  trial.BeginBatch();
  // Uses the same diagnostics as the reading, so the list below covers both stages.
  BuildSceneAsset(*asset, trial, diagnostics);
  const std::string file = "scenes/Bad.json";
  // Pill and Crate appear more than once: a bad field does not stop the checks on the fields after
  // it. The third text of an entry names the component and field, the last is a part of the
  // message.
  scene_test::ExpectDiagnostics(diagnostics, {
                                                 {file, "Far", "position", "[x, y, z]"},
                                                 {file, "Flat", "BoxCollider.size", "greater than 0"},
                                                 {file, "Inside", "BoxCollider.size", "greater than 0"},
                                                 {file, "Ball", "SphereCollider.radius", "greater than 0"},
                                                 {file, "Pill", "CapsuleCollider.radius", "greater than 0"},
                                                 {file, "Pill", "CapsuleCollider.height", "greater than 0"},
                                                 {file, "Crate", "Rigidbody.mass", "greater than 0"},
                                                 {file, "Crate", "Rigidbody.drag", "0 or more"},
                                                 {file, "Crate", "Rigidbody.constraints", "bits"},
                                                 {file, "Far", "BoxCollider.center", "[x, y, z]"},
                                             });
}

}  // namespace
}  // namespace engine::physics_test
