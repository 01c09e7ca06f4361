/*
 * Builds prefab instances from the Town fixture and reads small broken files, checking names,
 * overrides and references. References written inside a prefab must end up at objects of the
 * instance that holds them, while overrides given by a scene use the scene's own paths. The
 * refusals happen while reading, so no objects are made for them.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::scene_test {
namespace {

class Prefab : public testing::Test {
 protected:
  void SetUp() override { RegisterSceneTestTypes(); }

  // The path must exist in the world, because the found object is used without a null check.
  SceneLamp* LampAt(std::string_view path) const { return world.FindByPath(path)->GetComponent<SceneLamp>(); }
  SceneDoor* DoorAt(std::string_view path) const { return world.FindByPath(path)->GetComponent<SceneDoor>(); }

  World world;
  Diagnostics diagnostics;
};

TEST_F(Prefab, InstancesTakeOverridesAndTheirReferencesPointIntoThemselves) {
  BuildFixture(world, "scenes/Town.json", diagnostics);
  // Ends the test if the fixture did not build cleanly, since the lookups below count on its
  // objects.
  ASSERT_TRUE(diagnostics.Empty()) << diagnostics.ToString();

  // Renamed, moved, overridden on the root and on a child, with a child of the scene's own.
  GameObject* front = world.FindByPath("Street/FrontDoor");
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->GetTransform().LocalPosition(), Vector3(0, 0, 5));
  // The prefab's own child comes first, and the child added by the scene after it.
  ASSERT_EQ(front->Children().size(), 2u);
  EXPECT_EQ(front->Children()[0]->Name(), "Hinge");
  EXPECT_EQ(front->Children()[1]->Name(), "Mat");
  EXPECT_EQ(front->Children()[0]->GetTransform().LocalPosition(), Vector3(0.5f, 0, 0));
  EXPECT_FLOAT_EQ(DoorAt("Street/FrontDoor")->openAngle, 90);
  EXPECT_FLOAT_EQ(LampAt("Street/FrontDoor/Hinge")->intensity, 2);
  EXPECT_EQ(DoorAt("Street/FrontDoor")->light.Get(), LampAt("Street/FrontDoor/Hinge"));

  // A second instance keeps the prefab's values and its own references.
  EXPECT_FLOAT_EQ(DoorAt("Street/Door")->openAngle, 45);
  EXPECT_FLOAT_EQ(LampAt("Street/Door/Hinge")->intensity, 1);
  EXPECT_EQ(DoorAt("Street/Door")->light.Get(), LampAt("Street/Door/Hinge"));
  EXPECT_EQ(DoorAt("Street/Door")->hinge.Get(), world.FindByPath("Street/Door/Hinge"));

  // A prefab inside a prefab: references rewritten through both, the inner override
  // of the outer prefab, and the scene's overrides in the scene's own paths on top.
  const auto* board = world.FindByPath("Shed")->GetComponent<SceneBoard>();
  EXPECT_EQ(board->target.Get(), world.FindByPath("Shed/Door/Hinge"));
  ASSERT_EQ(board->Levels.size(), 2u);
  EXPECT_EQ(board->Levels[0].SpawnPoint.Get(), world.FindByPath("Shed"));
  EXPECT_EQ(board->Levels[1].SpawnPoint.Get(), world.FindByPath("Shed/Door"));
  EXPECT_EQ(board->Levels[1].Objective, 7);
  EXPECT_FLOAT_EQ(DoorAt("Shed/Door")->openAngle, 10);
  EXPECT_EQ(DoorAt("Shed/Door")->light.Get(), LampAt("Shed/Door/Hinge"));
  // The hinge leaves its own instance here, by an override of the scene, while the light above
  // still points into it.
  EXPECT_EQ(DoorAt("Shed/Door")->hinge.Get(), world.FindByPath("Street/FrontDoor/Hinge"));
}

TEST_F(Prefab, InstanceChildClashingWithThePrefabsIsRefused) {
  ScratchAssets assets;
  assets.Write("prefabs/Box.json", R"({"name": "Box", "root": {"name": "Box", "children": [{"name": "Lid"}]}})");
  assets.Write("scenes/Store.json",
               R"({"name": "Store", "objects": [{"prefab": "Box", "name": "Crate", "children": [{"name": "Lid"}]}]})");
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Store.json", assets.Root(), diagnostics));
  // The instance is renamed to Crate, so the path is Crate/Lid; the prefab's Lid counts as the
  // earlier of the two.
  ExpectDiagnostics(diagnostics, {{"scenes/Store.json", "Crate/Lid", "", "the same name as an earlier sibling"}});
}

TEST_F(Prefab, PrefabInstancingItselfIsACycleWhenReadAlone) {
  ScratchAssets assets;
  assets.Write("prefabs/Russian.json",
               R"({"name": "Russian", "root": {"name": "Doll", "children": [{"prefab": "Russian"}]}})");
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "prefabs/Russian.json", assets.Root(), diagnostics));
  // The file being read counts as the first link, so one step back to it closes the cycle. The
  // unnamed instance appears under the prefab's name, Russian, not under its root's name, Doll.
  ExpectDiagnostics(diagnostics, {{"prefabs/Russian.json", "Doll/Russian", "prefab", "prefab cycle: Russian -> Russian"}});
}

}  // namespace
}  // namespace engine::scene_test
