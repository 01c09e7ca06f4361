/*
 * Writes small asset folders to disk, runs ValidateAssets over them and hands the collected
 * diagnostics to ExpectDiagnostics, along with the expected file, object, field and text of each.
 * The scene test types are registered before any JSON that names their components is validated.
 * The last test reads the game's own asset folder instead and checks its build list through
 * SceneManager.
 */
#include <gtest/gtest.h>

#include "platform/host/AssetValidator.h"
#include "platform/scene/SceneTestTypes.h"
#include "platform/scene/SceneManager.h"

namespace engine::scene_test {
namespace {

TEST(AssetValidator, ReportsEveryFileOfTheBuildListAndEveryPrefabWithEmptyRequiredValues) {
  RegisterSceneTestTypes();
  ScratchAssets assets;
  // The third entry has two separate faults and so yields two rows: its name repeats that of entry
  // 0, reported at the zero-based place scenes.2, and its file is never written.
  assets.Write("build.json", R"({"scenes": [
    {"name": "One", "file": "scenes/One.json"},
    {"name": "Two", "file": "scenes/Two.json"},
    {"name": "One", "file": "scenes/Gone.json"}]})");
  // Element 0 names an object of this scene and is accepted. Element 1 gives an explicit null and
  // element 2 leaves SpawnPoint out; both count as empty, and the index in the field path tells
  // them apart.
  assets.Write("scenes/One.json", R"({"name": "One", "objects": [{"name": "Level", "components": [
    {"type": "SceneBoard", "fields": {"Levels": [{"SpawnPoint": "Level"}, {"SpawnPoint": null}, {"Objective": 2}]}}]}]})");
  // The prefab leaves its required light to each instance; alone it is incomplete.
  assets.Write("scenes/Two.json", R"({"name": "Two", "objects": [
    {"name": "Lit", "components": [{"type": "SceneLamp"}]},
    {"prefab": "Door", "overrides": {"SceneDoor.light": "Lit"}}]})");
  // The instance in Two.json overrides SceneDoor.light, so that scene has no expected row; the
  // same door checked as a bare prefab has one.
  assets.Write("prefabs/Door.json", R"({"name": "Door", "root": {"name": "Door", "components": [{"type": "SceneDoor"}]}})");

  Diagnostics diagnostics;
  // A false result does not mean that checking stopped at the first problem: the expected rows
  // come from four different files.
  EXPECT_FALSE(ValidateAssets(assets.Root(), diagnostics));
  ExpectDiagnostics(diagnostics, {
                                     {"scenes/One.json", "Level", "SceneBoard.motto", "is required but is null"},
                                     {"scenes/One.json", "Level", "SceneBoard.Levels.1.SpawnPoint", "is required"},
                                     {"scenes/One.json", "Level", "SceneBoard.Levels.2.SpawnPoint", "is required"},
                                     {"build.json", "", "scenes.2", "\"One\" is also scene 0"},
                                     {"scenes/Gone.json", "", "", "does not exist"},
                                     {"prefabs/Door.json", "Door", "SceneDoor.light", "is required"},
                                 });
}

// A picture path may not leave the asset folder (refused when building) and must name a
// file that is there (reported by validation).
TEST(AssetValidator, PictureFilesMustBeInsideTheAssetFolderAndExist) {
  RegisterSceneTestTypes();
  ScratchAssets assets;
  assets.Write("build.json", R"({"scenes": [{"name": "One", "file": "scenes/One.json"}, {"name": "Two", "file": "scenes/Two.json"}]})");
  // The path resolves but the content is plain text, so the fault shows twice: at the field that
  // uses the picture and at the file itself.
  assets.Write("pictures/Sun.png", "not really a picture");
  // "None" sets no picture and gets no row, so the field may stay empty. "Dotted" has double dots
  // only inside longer names, which are not steps to a parent folder; it is reported as absent,
  // not as outside.
  assets.Write("scenes/One.json", R"({"name": "One", "objects": [
    {"name": "Here", "components": [{"type": "ScenePoster", "fields": {"picture": "pictures/Sun.png"}}]},
    {"name": "None", "components": [{"type": "ScenePoster"}]},
    {"name": "Gone", "components": [{"type": "ScenePoster", "fields": {"picture": "pictures/Moon.png"}}]},
    {"name": "Dotted", "components": [{"type": "ScenePoster", "fields": {"picture": "pictures/..x/a..png"}}]}]})");
  // One path climbs out by a parent step and the other is absolute. Both must get the message
  // about staying inside the folder, not the one for an absent file.
  assets.Write("scenes/Two.json", R"({"name": "Two", "objects": [
    {"name": "Up", "components": [{"type": "ScenePoster", "fields": {"picture": "../secret.png"}}]},
    {"name": "Rooted", "components": [{"type": "ScenePoster", "fields": {"picture": "/etc/passwd"}}]}]})");

  Diagnostics diagnostics;
  EXPECT_FALSE(ValidateAssets(assets.Root(), diagnostics));
  ExpectDiagnostics(diagnostics, {
                                     {"scenes/One.json", "Here", "ScenePoster.picture", "is not a PNG picture"},
                                     {"scenes/One.json", "Gone", "ScenePoster.picture", "not in the asset folder"},
                                     {"scenes/One.json", "Dotted", "ScenePoster.picture", "not in the asset folder"},
                                     {"scenes/Two.json", "Up", "ScenePoster.picture", "inside the asset folder"},
                                     {"scenes/Two.json", "Rooted", "ScenePoster.picture", "inside the asset folder"},
                                     {"pictures/Sun.png", "", "", "is not a PNG picture"},
                                 });
}

// Game code loads screens by these indices.
TEST(AssetValidator, GameBuildListHoldsTheFiveScreensInOrder) {
  World world;
  // LoadBuildList takes no path, so the root has to be set first.
  SceneManager::Of(world).SetAssetRoot(MOMSDAY_ASSET_DIR);
  Diagnostics diagnostics;
  ASSERT_TRUE(SceneManager::Of(world).LoadBuildList(diagnostics)) << diagnostics.ToString();
  std::vector<std::string> names;
  for (const BuildEntry& entry : SceneManager::Of(world).BuildList()) names.push_back(entry.name);
  // Comparing whole vectors fixes the count as well as the order: inserting a scene before
  // "Gameplay" would move it from index 4 and fail here.
  EXPECT_EQ(names, (std::vector<std::string>{"Splash", "MainMenu", "MomSelection", "LevelSelection", "Gameplay"}));
}

}  // namespace
}  // namespace engine::scene_test
