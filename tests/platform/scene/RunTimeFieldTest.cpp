// Run-time fields: scripts reach them, scene and prefab files may not set them, and a
// copy starts them from the default.

#include <gtest/gtest.h>

#include "platform/core/FieldPath.h"
#include "platform/host/AssetValidator.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::scene_test {
namespace {

// The scene test types must be registered first, since the files below name SceneRunner. Its
// `pace` and `stride.length` are designer values, while `laps`, `passed` and `stride.airborne` are
// run-time state.
class RunTimeField : public testing::Test {
 protected:
  void SetUp() override { RegisterSceneTestTypes(); }

  World world;
  Diagnostics diagnostics;
};

// Covers the ways a file can set a field: directly, inside a nested struct, through an instance's
// overrides and in a prefab's own root. The values of `pace` and `length` beside them are allowed
// and bring no problem.
TEST_F(RunTimeField, AFileThatSetsOneIsRefusedNamingFileObjectAndField) {
  ScratchAssets assets;
  assets.Write("build.json", R"({"scenes": [{"name": "Track", "file": "scenes/Track.json"}]})");
  assets.Write("scenes/Track.json", R"({"name": "Track", "objects": [
    {"name": "Runner", "components": [{"type": "SceneRunner", "fields": {"pace": 2, "laps": 3}}]},
    {"name": "Jumper", "components": [{"type": "SceneRunner", "fields": {"stride": {"length": 2, "airborne": true}}}]},
    {"prefab": "Pacer", "overrides": {"SceneRunner.passed": "Pacer", "SceneRunner.stride.airborne": true}}]})");
  assets.Write("prefabs/Pacer.json", R"({"name": "Pacer", "root": {"name": "Pacer", "components": [
    {"type": "SceneRunner", "fields": {"pace": 3}}]}})");
  // No scene instances this prefab, yet its problem is expected too: validation also reads prefabs
  // that nothing uses.
  assets.Write("prefabs/Lapped.json", R"({"name": "Lapped", "root": {"name": "Lapped", "components": [
    {"type": "SceneRunner", "fields": {"passed": "Lapped"}}]}})");

  EXPECT_FALSE(ValidateAssets(assets.Root(), diagnostics));
  const char* problem = "is run-time state, which scene and prefab files do not set";
  ExpectDiagnostics(diagnostics, {
                                     {"scenes/Track.json", "Runner", "SceneRunner.laps", problem},
                                     {"scenes/Track.json", "Jumper", "SceneRunner.stride.airborne", problem},
                                     {"scenes/Track.json", "Pacer", "SceneRunner.passed", problem},
                                     {"scenes/Track.json", "Pacer", "SceneRunner.stride.airborne", problem},
                                     {"prefabs/Lapped.json", "Lapped", "SceneRunner.passed", problem},
                                 });
}

TEST_F(RunTimeField, ACopyKeepsTheDesignerValuesAndStartsRunTimeStateFromTheDefault) {
  GameObject* marker = world.CreateObject("Marker");
  auto* runner = world.CreateObject("Runner")->AddComponent<SceneRunner>();
  runner->pace = 4;
  runner->laps = 7;
  runner->passed = marker;
  // One struct holds both kinds of field, so the copy has to treat its members one by one: it
  // keeps the length of 2.5 and drops `airborne`.
  runner->stride = {2.5f, true};

  const auto* copy = world.Instantiate(runner->Owner())->GetComponent<SceneRunner>();
  EXPECT_FLOAT_EQ(copy->pace, 4);
  EXPECT_FLOAT_EQ(copy->stride.length, 2.5f);
  EXPECT_EQ(copy->laps, 0);
  // The marker still exists; the reference is empty because `passed` is run-time state, not
  // because its target is gone.
  EXPECT_TRUE(copy->passed.IsNull());
  EXPECT_FALSE(copy->stride.airborne);
}

TEST_F(RunTimeField, ScriptsInspectAndSetIt) {
  GameObject* object = world.CreateObject("Runner");
  auto* runner = object->AddComponent<SceneRunner>();
  // Writing a field needs two helpers: one turns the text of an object reference into an object of
  // this world, the other receives problems. Here any problem fails the test at once.
  const ReadContext context{[&](std::string_view path) { return world.FindByPath(path); },
                            [](const std::string& field, const std::string& message) {
                              ADD_FAILURE() << field << ": " << message;
                            }};
  for (const auto& [path, value] : {std::pair<const char*, Json>{"SceneRunner.laps", 5},
                                    {"SceneRunner.passed", "Runner"},
                                    {"SceneRunner.stride.airborne", true}}) {
    SCOPED_TRACE(path);
    const FieldLookup lookup = FindField(*object, path);
    // Stops the test when the path finds no field, because the slot is used on the next lines.
    ASSERT_TRUE(lookup.slot) << lookup.error;
    EXPECT_TRUE(lookup.slot->Write(value, context, path));
    // Reading gives back the JSON that was written, also for the reference: "Runner" goes in as a
    // path, is stored as an object and comes out as "Runner" again.
    EXPECT_EQ(lookup.slot->Read(), value);
  }
  // Looks at the component's own members, which shows that the slots wrote into it and not into a
  // copy. `passed` points to the runner's own object, the one named "Runner".
  EXPECT_EQ(runner->laps, 5);
  EXPECT_EQ(runner->passed.Get(), object);
  EXPECT_TRUE(runner->stride.airborne);
}

}  // namespace
}  // namespace engine::scene_test
