/*
 * Checks the bounds and shapes of colliders directly and through ray casts, then the limits that
 * scene files put on physics values. The scene tests register the physics types, write JSON into a
 * scratch folder, read it into an asset and build that into a trial world. Reading and building
 * report into one Diagnostics, which is compared with the expected entries at the end. The read
 * has to succeed even for bad values, because a refusal shows up as a diagnostic and not as a
 * missing asset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::physics_test {
namespace {

using Colliders = PhysicsFixture;

// Compares centre and extents by distance, so the error over all three axes together stays below
// 1e-5. Extents are half sizes, unlike the full sizes given to Box.
void ExpectBounds(const Bounds& got, Vector3 center, Vector3 extents, const char* what) {
  EXPECT_LT(Vector3::Distance(got.center, center), 1e-5f) << what << ": " << got;
  EXPECT_LT(Vector3::Distance(got.extents, extents), 1e-5f) << what << ": " << got;
}

TEST_F(Colliders, BoundsAreWorldBoxesAroundTheShape) {
  BoxCollider* box = Box("box", {1, 2, 3}, {2, 2, 2});
  box->GetTransform().SetEulerAngles({0, 45, 0});
  // Half sizes of 1 turned by 45 degrees reach cos 45 + sin 45 = 1.414 along x and z; y is the
  // turning axis and keeps 1.
  ExpectBounds(box->GetBounds(), {1, 2, 3}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, "turned box");

  CapsuleCollider* capsule = Capsule("capsule", {0, 0, 0}, 0.5f, 3);
  capsule->SetCenter({0, 1.5f, 0});
  capsule->GetTransform().SetLocalScale({2, 1, 2});  // the radius takes the larger across
  // Across, 0.5 × 2 = 1. The height of 3 includes the round ends and is scaled by y alone, so half
  // of it stays 1.5.
  ExpectBounds(capsule->GetBounds(), {0, 1.5f, 0}, {1, 1.5f, 1}, "scaled capsule");

  // A water volume's surface is the top of its box.
  BoxCollider* water = Box("WaterTrigger", {0, -2, 0}, {10, 3, 10});
  water->SetIsTrigger(true);
  // The centre at -2 plus half of the height 3 gives -0.5; being a trigger does not change the
  // bounds.
  EXPECT_FLOAT_EQ(water->GetBounds().Max().y, -0.5f);

  water->SetEnabled(false);
  // A disabled collider reports default bounds instead of its last ones, so callers must not read
  // a position from them.
  EXPECT_EQ(water->GetBounds(), Bounds());
}

TEST(ColliderBounds, FacesThatMeetCountAsTouching) {
  // The second argument is the full size, so this box runs from -1 to 1 on each axis.
  const Bounds piece({0, 0, 0}, {2, 2, 2});
  // This one runs from 1 to 3 and shares only the face x = 1; moved by another 0.001 it no longer
  // touches.
  EXPECT_TRUE(piece.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(piece.Intersects(Bounds({2.001f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(piece.Contains({1, 1, 1}));
  EXPECT_FALSE(piece.Contains({1, 1, 1.001f}));
  Bounds grown = piece;
  // Only the sides the point lies beyond move: x max goes from 1 to 3 and y min from -1 to -2,
  // while z stays as it was.
  grown.Encapsulate(Vector3{3, -2, 0});
  EXPECT_EQ(grown.Min(), Vector3(-1, -2, -1));
  EXPECT_EQ(grown.Max(), Vector3(3, 1, 1));
}

TEST_F(Colliders, ChangingTheShapeAtRunTimeTakesEffectAtTheNextQuery) {
  SphereCollider* sphere = Sphere("s", {0, 0, 5}, 1);
  // No step is taken anywhere in this test: the ray cast itself has to pick up each change. The
  // front of the sphere is at 5 - 1 = 4.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4, 1e-4f);
  sphere->SetRadius(2);
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 3, 1e-4f);
  sphere->SetCenter({0, 0, 1});
  // The offset puts the centre at 5 + 1 = 6, and the radius is still 2, so the front is back at 4.
  EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4, 1e-4f);
  sphere->SetRadius(0);
  sphere->SetRadius(std::nanf(""));
  // Zero and NaN are refused with one error each, and the last good radius stays.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(sphere->Radius(), 2);
}

TEST_F(Colliders, ScenesRefuseSizesAndBodyValuesOutOfRange) {
  RegisterPhysicsTypes();
  scene_test::ScratchAssets assets;
  // Objects with bad values stand beside "Fine", whose values are all acceptable and which has no
  // entry in the expected list. The 1e39 is beyond the largest float, about 3.4e38, so it is
  // refused as not being a proper vector rather than as out of range.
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
  // Stops the test here on failure, since the asset is dereferenced below.
  ASSERT_TRUE(asset) << diagnostics.ToString();
  World trial;
  trial.BeginBatch();
  BuildSceneAsset(*asset, trial, diagnostics);
  const std::string file = "scenes/Bad.json";
  // An entry holds the file, the object, the field and a piece of the message. "Pill" and "Crate"
  // appear more than once because one bad field does not end the check of the others.
  scene_test::ExpectDiagnostics(diagnostics, {
                                                 {file, "Far", "position", "[x, y, z]"},
                                                 {file, "Flat", "BoxCollider.size", "greater than 0"},
                                                 {file, "Inside", "BoxCollider.size", "greater than 0"},
                                                 {file, "Ball", "SphereCollider.radius", "greater than 0"},
                                                 {file, "Pill", "CapsuleCollider.radius", "greater than 0"},
                                                 {file, "Pill", "CapsuleCollider.height", "greater than 0"},
                                                 {file, "Crate", "Rigidbody.mass", "between 0.001 and 1e6"},
                                                 {file, "Crate", "Rigidbody.drag", "0 or more"},
                                                 {file, "Crate", "Rigidbody.constraints", "bits"},
                                                 {file, "Far", "BoxCollider.center", "[x, y, z]"},
                                             });
}

// Values that pass "above 0" and "finite" yet give the simulation infinities.
TEST_F(Colliders, ScenesRefuseValuesBeyondWhatTheSimulationHolds) {
  RegisterPhysicsTypes();
  // Each case holds a component's JSON, the field to be blamed and a piece of the message. 3e38
  // still fits in a float, so only a range rule can catch it. 1e-45 rounds to the smallest float
  // above zero, and its inverse overflows to infinity.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {R"({"type": "Rigidbody", "fields": {"mass": 1e-45}})", "Rigidbody.mass", "between 0.001 and 1e6"},
      {R"({"type": "Rigidbody", "fields": {"mass": 3e38}})", "Rigidbody.mass", "between 0.001 and 1e6"},
      {R"({"type": "Rigidbody", "fields": {"velocity": [0, -2e4, 0]}})", "Rigidbody.velocity",
       "between -10000 and 10000"},
      {R"({"type": "Rigidbody", "fields": {"angularVelocity": [3e38, 0, 0]}})", "Rigidbody.angularVelocity",
       "between -100000 and 100000"},
      {R"({"type": "SphereCollider", "fields": {"radius": 3e38}})", "SphereCollider.radius",
       "between -10000 and 10000"},
      {R"({"type": "BoxCollider", "fields": {"size": [1, 1e5, 1]}})", "BoxCollider.size", "between -10000 and 10000"},
      {R"({"type": "CapsuleCollider", "fields": {"height": 1e30}})", "CapsuleCollider.height", "between"},
      {R"({"type": "BoxCollider", "fields": {"center": [0, 0, 1e20]}})", "BoxCollider.center", "between"},
      {R"({"type": "CharacterJoint", "fields": {"anchor": [1e6, 0, 0]}})", "CharacterJoint.anchor", "between"},
      {R"({"type": "CharacterJoint", "fields": {"axis": [0, 0, 0]}})", "CharacterJoint.axis", "not zero"},
      {R"({"type": "Transform", "fields": {"localScale": [3e38, 1, 1]}})", "Transform.localScale",
       "between -10000 and 10000"},
      {R"({"type": "Transform", "fields": {"localPosition": [0, -1e6, 0]}})", "Transform.localPosition",
       "between -100000 and 100000"},
  };
  for (const auto& [component, field, says] : cases) {
    // Folder, diagnostics and world are new for each case, so the single expected entry cannot
    // come from an earlier one.
    scene_test::ScratchAssets assets;
    // The component text is spliced between the two halves, giving a scene with one object,
    // "Thing", that has one component.
    assets.Write("scenes/Extreme.json", R"({"name": "Extreme", "objects": [{"name": "Thing", "components": [)" +
                                            component + "]}]}");
    Diagnostics diagnostics;
    const std::optional<SceneAsset> asset =
        ReadSceneAsset(assets.Root() / "scenes/Extreme.json", assets.Root(), diagnostics);
    ASSERT_TRUE(asset) << diagnostics.ToString();
    World trial;
    trial.BeginBatch();
    BuildSceneAsset(*asset, trial, diagnostics);
    scene_test::ExpectDiagnostics(diagnostics, {{"scenes/Extreme.json", "Thing", field, says}});
  }
  // The placement keys of a node keep the transform's rules.
  scene_test::ScratchAssets assets;
  // Both values are finite but past the limits of 100000 for positions and 10000 for scales.
  assets.Write("scenes/Far.json", R"({"name": "Far", "objects": [{"name": "Far", "position": [2e5, 0, 0],
                                      "scale": [1, -1e5, 1]}]})");
  Diagnostics diagnostics;
  const std::optional<SceneAsset> asset =
      ReadSceneAsset(assets.Root() / "scenes/Far.json", assets.Root(), diagnostics);
  ASSERT_TRUE(asset) << diagnostics.ToString();
  World trial;
  trial.BeginBatch();
  BuildSceneAsset(*asset, trial, diagnostics);
  // The short keys "position" and "scale" are reported under the transform's own field names,
  // unlike the 1e39 position above, which is reported under its key.
  scene_test::ExpectDiagnostics(diagnostics, {{"scenes/Far.json", "Far", "Transform.localPosition", "between"},
                                              {"scenes/Far.json", "Far", "Transform.localScale", "between"}});
}

TEST_F(Colliders, AJointConnectedToItsOwnBodyIsRefused) {
  RegisterPhysicsTypes();
  scene_test::ScratchAssets assets;
  // The connected body is given by object name, and "Arm" is the very object that holds the joint,
  // so both ends would be one body.
  assets.Write("scenes/Self.json", R"({"name": "Self", "objects": [{"name": "Arm", "components": [
    {"type": "Rigidbody"}, {"type": "CharacterJoint", "fields": {"connectedBody": "Arm"}}]}]})");
  Diagnostics diagnostics;
  const std::optional<SceneAsset> asset =
      ReadSceneAsset(assets.Root() / "scenes/Self.json", assets.Root(), diagnostics);
  ASSERT_TRUE(asset) << diagnostics.ToString();
  World trial;
  trial.BeginBatch();
  BuildSceneAsset(*asset, trial, diagnostics);
  // The entry names the component without a field, unlike the range errors above.
  scene_test::ExpectDiagnostics(diagnostics, {{"scenes/Self.json", "Arm", "CharacterJoint", "the joint's own body"}});
}

}  // namespace
}  // namespace engine::physics_test
