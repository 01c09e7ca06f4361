/*
 * Tests how a controller's JSON file becomes an AnimatorController, and what is reported when it
 * can't. The early tests hand JSON text to helpers that give back a controller or a list of
 * problems; others write files to a scratch folder and call AnimatorControllerRef::Load with that
 * folder as root, where failure shows as an empty reference and a line in the problems list. The
 * fixture at the end goes one level up: a scene file names the controller, and a problem must
 * surface in the scene's diagnostics behind the object and field it belongs to.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/animation/AnimationTestSupport.h"
#include "platform/core/Values.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::animation_test {
namespace {

using testing::HasSubstr;

// The order of entries matters to the test below, which reads by index: the parameters are 0 to 3,
// Idle and Walk are states 0 and 1. Keys left out, such as the mask of Base and the loop flag of
// Punch1, are for the loader to fill in.
constexpr const char* kSmall = R"({
  "name": "small",
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Combo", "type": "int", "default": 2},
    {"name": "Grounded", "type": "bool", "default": true},
    {"name": "Hit", "type": "bool"}
  ],
  "layers": [
    {
      "name": "Base",
      "defaultState": "Walk",
      "states": [
        {"name": "Idle", "clip": "Idle"},
        {"name": "Walk", "tag": "MoveTree", "blend": {"parameters": ["Speed"], "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}},
        {"name": "Punch1", "group": "PunchCombo", "tag": "Attack1", "clip": "Punch1", "speed": 1.5},
        {"name": "Loop", "clip": "Land", "loop": true}
      ],
      "transitions": [
        {"from": "any", "to": "PunchCombo.Punch1", "conditions": [{"parameter": "Hit", "is": true}], "duration": 0.1},
        {"from": ["Idle", "Walk"], "to": "Loop", "conditions": [{"parameter": "Combo", "greater": 3}, {"parameter": "Speed", "less": 0.2}]},
        {"from": "PunchCombo.Punch1", "to": "Idle", "exitTime": 0.9, "duration": 0.2}
      ]
    },
    {"name": "Arms", "weight": 0.25, "ikPass": true, "mask": ["leftUpperArm", "rightHand"], "states": [{"name": "Hold", "clip": "Idle"}]}
  ]
})";

TEST(ControllerAsset, ReadsParametersStatesGroupsAndTransitions) {
  const AnimatorControllerRef ref = Controller(kSmall);
  ASSERT_TRUE(ref);
  const AnimatorController& controller = *ref;
  EXPECT_EQ(controller.Name(), "small");
  ASSERT_EQ(controller.Parameters().size(), 4u);
  EXPECT_FLOAT_EQ(controller.Parameters()[0].initial.f, 0.5f);
  EXPECT_EQ(controller.Parameters()[1].initial.i, 2);
  EXPECT_TRUE(controller.Parameters()[2].initial.b);
  EXPECT_EQ(controller.FindParameter("Hit"), 3);
  // Lookup is case-sensitive and answers -1 for a name that isn't declared, so a result needs
  // checking before it is used as an index.
  EXPECT_EQ(controller.FindParameter("hit"), -1);

  const AnimatorLayer& base = controller.Layers()[0];
  // The file gives the default state by name and the layer keeps its index. Walk is the second
  // state, so a loader that ignored the key and took the first would fail here.
  EXPECT_EQ(base.states[static_cast<std::size_t>(base.defaultState)].name, "Walk");
  EXPECT_TRUE(base.mask.all());
  const AnimatorState& punch = base.states[static_cast<std::size_t>(base.FindState("PunchCombo.Punch1"))];
  EXPECT_EQ(punch.name, "Punch1");
  EXPECT_EQ(punch.tag, "Attack1");
  EXPECT_FLOAT_EQ(punch.speed, 1.5f);
  EXPECT_FALSE(punch.loop) << "a state loops as its clip does unless it says otherwise";
  EXPECT_TRUE(base.states[static_cast<std::size_t>(base.FindState("Loop"))].loop);
  EXPECT_EQ(base.FindState("Punch1"), base.FindState("PunchCombo.Punch1")) << "by name as well as by path";

  // A list of sources becomes one transition per source; "any" goes to its own list.
  ASSERT_EQ(base.transitions.size(), 4u);
  // The file has three entries but the layer four transitions: entry 0 stays 0, entry 1 with its
  // sources Idle and Walk becomes 1 and 2, and entry 2 moves to 3. States hold indexes into this
  // list, not copies.
  EXPECT_EQ(base.anyStateTransitions, std::vector<int>{0});
  EXPECT_EQ(base.states[0].transitions, std::vector<int>{1});
  EXPECT_EQ(base.states[1].transitions, std::vector<int>{2});
  const AnimatorTransition& exit = base.transitions[3];
  EXPECT_TRUE(exit.conditions.empty());
  // The exit time is optional; -1 takes the place of an absent one, so the comparison fails
  // instead of reading an empty optional.
  EXPECT_FLOAT_EQ(exit.exitTime.value_or(-1), 0.9f);
  EXPECT_FLOAT_EQ(exit.duration, 0.2f);

  const AnimatorLayer& arms = controller.Layers()[1];
  EXPECT_TRUE(arms.ikPass);
  EXPECT_FLOAT_EQ(arms.weight, 0.25f);
  // Exactly the two listed bones: naming leftUpperArm does not bring in the lower arm or the hand
  // below it.
  EXPECT_EQ(arms.mask.count(), 2u);
  EXPECT_TRUE(arms.mask[static_cast<std::size_t>(Index(HumanBone::RightHand))]);
}

// Puts the problems into one text, so a test can look for a message without knowing its position
// in the list. The newline after each keeps a match from running across two of them.
std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

// Substrings are matched rather than whole lists, so a case may raise further problems beside the
// expected one. Rewording a message in the loader means changing it here too.
TEST(ControllerAsset, RefusesBadFilesNamingTheFileAndTheState) {
  struct Case {
    const char* what;
    const char* layer;  // the layer's JSON, inside a controller with parameters Hit (bool), N (int), F (float)
    const char* expected;
  };
  // Messages locate a problem by layer, then by the state a transition leaves or "any state", then
  // by the transition's index from 0. When the source itself is unknown, as with "Sit", there is
  // no state to name and the layer stands alone.
  const Case cases[] = {
      {"a transition to a missing state",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}],
           "transitions": [{"from": "Idle", "to": "Jmp", "conditions": [{"parameter": "Hit", "is": true}]}]})",
       R"(controllers/bad.json: layer "Base", state "Idle": transition 0 leads to "Jmp", which is not a state of the layer)"},
      {"a condition on an undeclared parameter",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Jump", "clip": "Jump"}],
           "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jmp", "is": true}]}]})",
       R"(controllers/bad.json: layer "Base", state "Idle": transition 0: tests "Jmp", which is not a declared parameter)"},
      {"a state without a clip", R"({"name": "Base", "states": [{"name": "Idle", "group": "Rest"}]})",
       R"(controllers/bad.json: layer "Base", state "Rest.Idle": has no clip)"},
      {"an unknown clip", R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idel"}]})",
       R"(layer "Base", state "Idle": has the clip "Idel", which does not exist)"},
      {"a blend without motions",
       R"({"name": "Base", "states": [{"name": "Move", "blend": {"parameters": ["F"], "motions": []}}]})",
       R"(layer "Base", state "Move": has no clip)"},
      {"a blend placed by an int", R"({"name": "Base", "states": [{"name": "Move", "blend": {"parameters": ["N"],
           "motions": [{"clip": "Idle", "threshold": 0}]}}]})",
       R"(the blend is placed by "N", which is not a declared float parameter)"},
      {"a bool compared as a number",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}],
           "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "Hit", "greater": 1}]}]})",
       R"(layer "Base", any state: transition 0: a condition on the bool "Hit" must be "is": true or false)"},
      {"an int compared with a fraction",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}],
           "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "N", "equals": 1.5}]}]})",
       R"(a condition on the int "N" compares with 1.5, which is not a whole number)"},
      {"a float tested for equality",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}],
           "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "F", "equals": 1}]}]})",
       R"(a condition on the float "F" must be "greater" or "less")"},
      {"a transition that never waits",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle"}]})",
       R"(state "Idle": transition 0 has neither conditions nor an exit time)"},
      {"a transition from nowhere",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "Sit", "to": "Idle", "exitTime": 1}]})",
       R"(layer "Base": transition 0 leaves from "Sit", which is not a state of the layer (or "any"))"},
      {"two states with one path",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Idle", "clip": "Walk"}]})",
       R"(layer "Base", state "Idle": is declared twice)"},
      {"a missing default state", R"({"name": "Base", "defaultState": "Sit", "states": [{"name": "Idle", "clip": "Idle"}]})",
       R"(layer "Base": "defaultState" "Sit" is not a state of the layer)"},
      {"an unknown bone in the mask", R"({"name": "Base", "mask": ["tail"], "states": [{"name": "Idle", "clip": "Idle"}]})",
       R"(layer "Base": "mask" names "tail", which is not a bone of the skeleton)"},
      {"an unknown key", R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle", "looping": true}]})",
       R"(layer "Base", state "Idle": unknown key "looping")"},
      // Numbers beyond a float's range would be held as infinities.
      {"a speed beyond a float", R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle", "speed": 1e39}]})",
       R"(layer "Base", state "Idle": "speed" must be a number of 0 or more)"},
      {"an exit time beyond a float",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle", "exitTime": 1e300}]})",
       R"(transition 0: "exitTime" must be a normalised time of 0 or more)"},
      {"a threshold beyond a float",
       R"({"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}],
           "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "F", "less": -1e39}]}]})",
       R"(a condition on the float "F" compares with -1e+39, which is not a number)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The layer under test becomes the only one of a controller that declares a bool, an int and a
    // float, so a case can pair a condition or a blend with the wrong type.
    const std::string json = std::string(R"({"parameters": [{"name": "Hit", "type": "bool"}, {"name": "N", "type": "int"},
      {"name": "F", "type": "float"}], "layers": [)") + c.layer + "]}";
    const std::vector<std::string> problems = Problems(json);
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(Lines(problems), HasSubstr(c.expected));
  }
}

TEST(ControllerAsset, BrokenJsonIsNamedByLineAndColumn) {
  scene_test::ScratchAssets assets;
  assets.Write("controllers/broken.json", "{\n  \"layers\": [\n    {\"name\": \"Base\",, }\n  ]\n}\n");
  std::vector<std::string> problems;
  EXPECT_FALSE(AnimatorControllerRef::Load("broken", problems, assets.Root().string()));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("controllers/broken.json: is not valid JSON at line 3, column 21"));
}

TEST(ControllerAsset, NumbersBeyondAFloatAreRefusedAsDefaults) {
  // 3.5e38 is a valid double, so parsing succeeds, but it is above the largest float of about
  // 3.4e38; the loader's own range check has to catch it.
  const std::vector<std::string> problems = Problems(
      R"({"parameters": [{"name": "F", "type": "float", "default": 3.5e38}], "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]})");
  EXPECT_THAT(Lines(problems), HasSubstr(R"(parameter "F": "default" must be a number)"));
}

// Copying or printing JSON recurses per level, so a file nested this deep would overflow the stack.
TEST(ControllerAsset, AFileNestedTooDeeplyIsRefusedBeforeItIsParsed) {
  scene_test::ScratchAssets assets;
  assets.Write("controllers/deep.json",
               "{\n\"layers\": [{\"name\": \"Base\", \"mask\": " + std::string(20000, '[') + std::string(20000, ']') + "}]}");
  std::vector<std::string> problems;
  EXPECT_FALSE(AnimatorControllerRef::Load("deep", problems, assets.Root().string()));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "controllers/deep.json: nests lists and objects more than 512 levels deep at line 2, column 546");
}

TEST(ControllerAsset, ANumberBeyondADoubleIsBrokenJsonNotACrash) {
  scene_test::ScratchAssets assets;
  // Beyond the largest double, about 1.8e308, the parser itself gives up, before a check of
  // "speed" can run. That failure must come back as one problem, with no line and column, and not
  // leave Load as an exception.
  assets.Write("controllers/huge.json", R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle", "speed": 1e999}]}]})");
  std::vector<std::string> problems;
  EXPECT_FALSE(AnimatorControllerRef::Load("huge", problems, assets.Root().string()));
  EXPECT_EQ(problems, std::vector<std::string>{"controllers/huge.json: is not valid JSON: number overflow parsing '1e999'"});
}

TEST(ControllerAsset, EveryControllerOfTheGameLoads) {
  int count = 0;
  // Load gets the file name without its extension and no root, so it looks in its default asset
  // folder; that has to hold the controllers listed here.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MOMSDAY_ASSET_DIR) / "controllers")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<std::string> problems;
    EXPECT_TRUE(AnimatorControllerRef::Load(entry.path().stem().string(), problems)) << Lines(problems);
    ++count;
  }
  // An empty folder would pass the loop without testing anything; the count rules that out.
  EXPECT_GE(count, 6);
}

// Puts a scratch folder under a world's SceneManager, so that a controller named in a scene is
// looked up among the files a test has written.
class ControllerInScene : public testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimationTypes();
    scenes().SetAssetRoot(assets.Root());
    assets.Write("controllers/good.json",
                 R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]})");
    assets.Write("controllers/bad.json",
                 R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  }

  // The argument is spliced in as raw JSON, so a name brings its own quotes while null or 3 go in
  // bare. Each call overwrites the same S.json before loading it.
  bool Load(const std::string& controller_json, Diagnostics& diagnostics) {
    assets.Write("scenes/S.json", R"({"name": "S", "objects": [{"name": "Dummy", "children": [{"name": "Cook",
      "components": [{"type": "Animator", "fields": {"controller": )" + controller_json + "}}]}]}]}");
    return scenes().LoadFileNow(assets.Root() / "scenes/S.json", diagnostics);
  }

  SceneManager& scenes() { return SceneManager::Of(world); }
  scene_test::ScratchAssets assets;
  World world;
};

TEST_F(ControllerInScene, ANamedControllerIsLoadedFromTheScenesAssetFolder) {
  Diagnostics diagnostics;
  ASSERT_TRUE(Load("\"good\"", diagnostics)) << diagnostics.ToString();
  auto* animator = world.FindByPath("Dummy/Cook")->GetComponent<Animator>();
  ASSERT_TRUE(animator->Controller());
  EXPECT_EQ(animator->Controller().Name(), "good");
  EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));
  EXPECT_EQ(ValueToJson(animator->Type(), animator->Type().self(animator)), (Json{{"controller", "good"}, {"speed", 1}, {"cullingMode", "AlwaysAnimate"}}));

  // A copy shares the very same controller.
  GameObject* copy = world.Instantiate(*world.FindByPath("Dummy"));
  EXPECT_EQ(copy->FindDescendant("Cook")->GetComponent<Animator>()->Controller().Shared(), animator->Controller().Shared());
}

TEST_F(ControllerInScene, AMissingOrBrokenControllerRefusesTheScene) {
  struct Case {
    const char* field;
    const char* expected;
  };
  // In the first two the controller's own message follows the scene file, object path and field.
  // The third would lead out of controllers/ and is refused as a name, not reported as a file that
  // does not exist.
  const Case cases[] = {
      {"\"nope\"", "scenes/S.json: Dummy/Cook: Animator.controller: controllers/nope.json does not exist"},
      {"\"bad\"", "scenes/S.json: Dummy/Cook: Animator.controller: controllers/bad.json: layer \"Base\", state \"Idle\": has no clip"},
      {"\"../good\"", "Animator.controller: \"../good\" is not the name of a file in controllers/"},
      {"3", "Animator.controller: expected the name of a file in controllers/, or null, found a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Diagnostics diagnostics;
    EXPECT_FALSE(Load(c.field, diagnostics));
    EXPECT_THAT(diagnostics.ToString(), HasSubstr(c.expected));
  }
  // The same world still takes a scene after four refused loads, and null counts as a value of the
  // field rather than an error.
  Diagnostics diagnostics;
  EXPECT_TRUE(Load("null", diagnostics)) << "an animator may have no controller";
}

TEST_F(ControllerInScene, AControllerFileIsReadAgainOnlyWhenItChanges) {
  std::vector<std::string> problems;
  const std::string root = assets.Root().string();
  const AnimatorControllerRef first = AnimatorControllerRef::Load("good", problems, root);
  EXPECT_EQ(AnimatorControllerRef::Load("good", problems, root).Shared(), first.Shared());
  // Nothing waits between the two writes, so the change has to be noticed even when they are
  // moments apart; here the text also grows in length.
  assets.Write("controllers/good.json",
               R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}]}]})");
  const AnimatorControllerRef second = AnimatorControllerRef::Load("good", problems, root);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Layers()[0].states.size(), 2u);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace engine::animation_test
