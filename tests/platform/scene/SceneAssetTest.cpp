/*
 * Checks how scene files are read, validated and built into a World. ReadSceneAsset turns a file
 * into an asset or notes its problems in a Diagnostics, and BuildFixture goes on to make the
 * objects. Broken input is compared through ExpectDiagnostics, which wants the same count and
 * order, equal file, object and field, and a message holding the given part. Good input is checked
 * by walking the built hierarchy and by the journal that SceneProbe components write. Files come
 * from the fixture folder or from a ScratchAssets folder that a test fills itself.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::scene_test {
namespace {

// Within this namespace the fixture's name hides engine::SceneAsset, so a test that needs the
// asset type itself must write the engine:: qualifier.
class SceneAsset : public testing::Test {
 protected:
  void SetUp() override {
    // Scene files name their components as text, such as "SceneLamp", so the types are registered
    // before a test reads one.
    RegisterSceneTestTypes();
    // The journal is one static list for the whole test process; emptying it drops entries left by
    // an earlier test.
    TakeJournal();
  }

  World world;
  Diagnostics diagnostics;
};

TEST_F(SceneAsset, ReadingReportsEveryProblemOfTheFileAndItsPrefabsAtOnce) {
  // The result is empty, yet reading goes on past the first problem to gather the whole list.
  EXPECT_FALSE(ReadSceneAsset(FixtureRoot() / "scenes/Broken.json", FixtureRoot(), diagnostics));
  const std::string scene = "scenes/Broken.json";
  // An object without a name is given by its index, "#0", and a nested one by its path,
  // "Twins/Twin". Fields join component, field and list index with dots, and an override puts the
  // path of the prefab's object in front, as in "Nope/SceneLamp.intensity". Problems inside a
  // prefab stand under the prefab's own file; the cycle is reported in LoopB, whose reference back
  // to LoopA closes it.
  ExpectDiagnostics(diagnostics,
                    {
                        {scene, "#0", "", "is a whole number, not an object"},
                        {scene, "Lamp", "colour", "unknown key \"colour\""},
                        {scene, "Lamp", "layer", "a whole number from 0 to 31"},
                        {scene, "Board", "Nope", "unknown component type \"Nope\""},
                        {scene, "Board", "SceneLevel", "\"SceneLevel\" is a record, not a component"},
                        {scene, "Board", "SceneBoard.Levels.0.Objectiv", "SceneLevel has no field \"Objectiv\""},
                        {scene, "Board", "SceneBoard.speeed", "SceneBoard has no field \"speeed\""},
                        {scene, "Twins/Twin", "", "the same name as an earlier sibling"},
                        {scene, "Door", "Nope/SceneLamp.intensity", "\"Nope\", which is not an object of the prefab"},
                        {scene, "Door", "SceneDoor.openAngel", "SceneDoor has no field \"openAngel\""},
                        {scene, "Window", "prefab", "prefab \"Window\" does not exist (no prefabs/Window.json)"},
                        {"prefabs/LoopB.json", "LoopB/LoopA", "prefab", "prefab cycle: LoopA -> LoopB -> LoopA"},
                        {"prefabs/Garbled.json", "", "", "is not valid JSON at line 3, column 42"},
                        {"prefabs/Leaky.json", "Leaky", "SceneDoor.hinge",
                         "refers to \"Street\", outside the prefab; paths in a prefab start with its root \"Leaky\""},
                    });
}

TEST_F(SceneAsset, FileThatIsNeitherSceneNorPrefabIsRefused) {
  ScratchAssets assets;
  assets.Write("scenes/Both.json", R"({"name": "Both", "objects": [], "root": {"name": "R"}})");
  assets.Write("scenes/Nameless.json", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})");
  // The three reads add to the same diagnostics, so the expected list runs across the files in
  // call order. Nameless.json gives two entries because its missing name does not end the check,
  // and Missing.json is deliberately not written.
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Both.json", assets.Root(), diagnostics));
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Nameless.json", assets.Root(), diagnostics));
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Missing.json", assets.Root(), diagnostics));
  ExpectDiagnostics(diagnostics, {
                                     {"scenes/Both.json", "", "", "\"objects\" (a scene) or \"root\" (a prefab)"},
                                     {"scenes/Nameless.json", "", "name", "needs a text name"},
                                     {"scenes/Nameless.json", "A", "children", "must be a list of objects"},
                                     {"scenes/Missing.json", "", "", "does not exist"},
                                 });
}

// Copying field values recurses per level, so a file nested this deep would overflow the stack.
TEST_F(SceneAsset, AFileNestedTooDeeplyIsRefusedBeforeItIsParsed) {
  ScratchAssets assets;
  assets.Write("scenes/Deep.json", R"({"name": "Deep", "objects": [{"name": "A", "components": [{"type": "Transform",
    "fields": {"localPosition": )" + std::string(20000, '[') + std::string(20000, ']') + "}}]}]}");
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Deep.json", assets.Root(), diagnostics));
  ExpectDiagnostics(diagnostics, {{"scenes/Deep.json", "", "", "more than 512 levels deep at line 2, column 539"}});
}

TEST_F(SceneAsset, ANumberBeyondADoubleIsBrokenJsonNotACrash) {
  ScratchAssets assets;
  // 1e999 is well-formed JSON text but lies past the largest double, about 1.8e308, so the
  // expected message quotes the number instead of giving a line and column.
  assets.Write("scenes/Huge.json", R"({"name": "Huge", "objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Huge.json", assets.Root(), diagnostics));
  ExpectDiagnostics(diagnostics, {{"scenes/Huge.json", "", "", "is not valid JSON: number overflow parsing '1e999'"}});
}

// Lists each root with its whole subtree before the next root, and a parent ahead of its children.
// No roots give an empty list.
std::vector<GameObject*> DepthFirst(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> all;
  // The lambda is handed itself because it cannot use its own name inside its initializer. The
  // return type is spelled out because the recursive call needs it before it could be deduced.
  auto walk = [&](auto& self, GameObject* object) -> void {
    all.push_back(object);
    for (GameObject* child : object->Children()) self(self, child);
  };
  for (GameObject* root : roots) walk(walk, root);
  return all;
}

TEST_F(SceneAsset, GoodSceneBuildsHierarchyInFileOrderWithEveryValueAndReference) {
  const std::vector<GameObject*> roots = BuildFixture(world, "scenes/Good.json", diagnostics);
  ASSERT_TRUE(diagnostics.Empty()) << diagnostics.ToString();

  std::vector<std::string> paths;
  // Sequence must rise strictly along the depth-first walk, so a parent is made before its
  // children and a subtree before the next sibling. Starting from 0 also demands a first number
  // above 0.
  std::uint64_t previous = 0;
  for (GameObject* object : DepthFirst(roots)) {
    paths.push_back(object->Path());
    EXPECT_GT(object->Sequence(), previous) << object->Path() << " was not made in file order";
    previous = object->Sequence();
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"Level", "Level/Spawns", "Level/Spawns/A", "Level/Spawns/B", "Hall",
                                             "Hall/Lamp", "Hall/Closet", "Main Camera"}));
  // Fields are filled before the batch ends, so each Awake sees its label; the inactive
  // closet is not created yet.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"level:Awake", "a:Awake", "lamp:Awake", "camera:Awake"}));

  GameObject* level = world.FindByPath("Level");
  GameObject* a = world.FindByPath("Level/Spawns/A");
  GameObject* b = world.FindByPath("Level/Spawns/B");
  GameObject* lamp = world.FindByPath("Hall/Lamp");
  GameObject* camera = world.FindByPath("Main Camera");
  EXPECT_EQ(level->Tag(), "GameController");
  EXPECT_EQ(a->Tag(), "Untagged");
  EXPECT_EQ(b->Layer(), 8);
  EXPECT_FALSE(world.FindByPath("Hall/Closet")->ActiveSelf());
  EXPECT_EQ(a->GetTransform().LocalPosition(), Vector3(1, 0, 0));
  // Rotations are compared by the angle between them with a small tolerance, since computed floats
  // need not match bit for bit.
  EXPECT_LT(Quaternion::Angle(b->GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
  EXPECT_EQ(b->GetTransform().LocalScale(), Vector3(2, 2, 2));
  // A "Transform" entry sets the transform already there rather than adding one.
  EXPECT_EQ(camera->Tag(), "MainCamera");
  EXPECT_EQ(camera->Components().size(), 2u);
  EXPECT_EQ(camera->GetTransform().LocalPosition(), Vector3(0, 1, -10));

  const auto* board = level->GetComponent<SceneBoard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->count, 3);
  EXPECT_FLOAT_EQ(board->speed, 2.5f);
  EXPECT_EQ(board->title, "Kitchen");
  // SceneBoard starts caption at "untitled", so nullopt shows that a null replaced the default
  // instead of being skipped.
  EXPECT_EQ(board->caption, std::nullopt);
  EXPECT_EQ(board->motto, NullableText("Tidy"));
  EXPECT_TRUE(board->open);
  EXPECT_EQ(board->offset, Vector3(1, 2, 3));
  EXPECT_LT(Quaternion::Angle(board->turn, Quaternion::Euler(0, 90, 0)), 1e-3f);
  EXPECT_FLOAT_EQ(board->tint.g, 0.5f);
  EXPECT_FLOAT_EQ(board->tint.a, 1.0f);
  EXPECT_EQ(board->mood, Mood::Busy);
  // B lies below the board's own object and is made after it, so the reference has to be resolved
  // once the object it names exists.
  EXPECT_EQ(board->target.Get(), b);
  // A component reference names an object made after the board's.
  EXPECT_EQ(board->lamp.Get(), lamp->GetComponent<SceneLamp>());
  // Fatal on a mismatch, because the checks after it index the list.
  ASSERT_EQ(board->Levels.size(), 2u);
  EXPECT_EQ(board->Levels[0].SpawnPoint.Get(), a);
  EXPECT_EQ(board->Levels[0].Objective, 2);
  EXPECT_EQ(board->Levels[1].SpawnPoint.Get(), b);
  EXPECT_EQ(board->Levels[1].Objective, 5);
  // A copy keeps null as null, not the class's default.
  const auto* copied = world.Instantiate(*level)->GetComponent<SceneBoard>();
  EXPECT_EQ(copied->caption, std::nullopt);
  EXPECT_EQ(copied->motto, NullableText("Tidy"));

  ASSERT_EQ(lamp->Components().size(), 3u);
  // The probe is expected at index 1 of three, so its position counts as well as its presence.
  EXPECT_EQ(lamp->Components()[1]->Type().name, "SceneProbe");
  EXPECT_FALSE(lamp->GetComponent<SceneLamp>()->Enabled());
  EXPECT_FLOAT_EQ(lamp->GetComponent<SceneLamp>()->intensity, 0.25f);
}

TEST_F(SceneAsset, BuildingReportsWrongValuesAndReferencesToNothing) {
  BuildFixture(world, "scenes/BadValues.json", diagnostics);
  const std::string scene = "scenes/BadValues.json";
  // Fields come in byte order of their names, capitals first: Levels stands before caption
  // although Describe lists it last. Wrong value types and dangling references are mixed in that
  // one order. Index 5 is out of range because a list of 2 elements ends at index 1.
  ExpectDiagnostics(diagnostics,
                    {
                        {scene, "Level", "SceneBoard.Levels.0.SpawnPoint", "refers to \"Ghost\", which does not exist"},
                        {scene, "Level", "SceneBoard.caption", "expected text or null, found a whole number"},
                        {scene, "Level", "SceneBoard.count", "expected a whole number, found text"},
                        {scene, "Level", "SceneBoard.lamp", "refers to \"Level\", which has no SceneLamp"},
                        {scene, "Level", "SceneBoard.target", "refers to \"Level/Nowhere\", which does not exist"},
                        {scene, "Shed", "SceneBoard.Levels.5.Objective", "SceneBoard.Levels has 2 elements"},
                    });
}

}  // namespace
}  // namespace engine::scene_test
