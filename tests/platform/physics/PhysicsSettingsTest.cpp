/*
 * Checks how physics.json is parsed, applied to the layer pairs in Physics, and reported when it
 * is broken. The parser tests write text into a ScratchAssets folder, run ReadPhysicsSettings on
 * it and compare the optional result and the collected Diagnostics. The fixture tests go further,
 * through LoadPhysicsSettings or LoadStartScene, and then watch falling balls, trigger callbacks
 * or the pair table. Pairs are set and reset through static calls on Physics rather than on a
 * World, so a test that applies settings without the fixture has to reset them itself.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/host/GameSession.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/host/AssetValidator.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::physics_test {
namespace {

using scene_test::ExpectDiagnostics;
using scene_test::ScratchAssets;

TEST(PhysicsSettingsFile, ReadsNamesAndPairs) {
  ScratchAssets assets;
  // Layers 0 and 31 are the two ends of the accepted range, and [3, 3] shows that a layer may be
  // paired with itself.
  assets.Write("physics.json", R"({"layers": {"0": "Default", "31": "Last"}, "ignoreCollisions": [[8, 10], [3, 3]]})");
  Diagnostics problems;
  const std::optional<PhysicsSettings> settings = ReadPhysicsSettings(assets.Root(), problems);
  ASSERT_TRUE(settings) << problems.ToString();
  EXPECT_EQ(settings->layerNames[0], "Default");
  EXPECT_EQ(settings->layerNames[31], "Last");
  // A layer the file does not name reads as an empty string, not as an error.
  EXPECT_EQ(settings->layerNames[8], "");
  EXPECT_EQ(settings->ignoreCollisions, (std::vector<std::pair<int, int>>{{8, 10}, {3, 3}}));
}

TEST(PhysicsSettingsFile, AMissingFileIsNoSettings) {
  ScratchAssets assets;
  Diagnostics problems;
  const std::optional<PhysicsSettings> settings = ReadPhysicsSettings(assets.Root(), problems);
  // No file gives an engaged optional with no pairs and no problems; an empty optional is kept for
  // a file that is there but broken.
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->ignoreCollisions.empty());
  EXPECT_TRUE(problems.Empty());
}

// The reader goes on after a problem it can step over, so one text can yield several: [8.5, null]
// is reported at both ignoreCollisions.3.0 and ignoreCollisions.3.1. A place is the path of keys
// and list indices from the root, joined by dots and counted from 0.
TEST(PhysicsSettingsFile, EveryProblemNamesTheFileAndThePlace) {
  struct Case {
    std::string text;
    std::vector<scene_test::Expected> expected;
  };
  const std::vector<Case> cases = {
      {"{\"layers\": {\n  \"8\": \"Ragdoll\",\n}", {{"physics.json", "", "", "is not valid JSON at line 3, column 1"}}},
      {"", {{"physics.json", "", "", "is not valid JSON at line 1"}}},
      {R"({"ignoreCollisions": [[8, 1e999]]})",
       {{"physics.json", "", "", "is not valid JSON: number overflow parsing '1e999'"}}},
      {std::string(600, '[') + std::string(600, ']'),
       {{"physics.json", "", "", "nests lists and objects more than 512 levels deep at line 1, column 513"}}},
      {"[[8, 10]]", {{"physics.json", "", "", "must be an object"}}},
      {R"({"layer": {}, "gravity": [0, -9.81, 0]})",
       {{"physics.json", "", "gravity", "is not a setting"}, {"physics.json", "", "layer", "is not a setting"}}},
      {R"({"layers": ["Default"]})", {{"physics.json", "", "layers", "must be an object"}}},
      {R"({"layers": {"eight": "Ragdoll", "-1": "Under", "32": "Over", "8.0": "Dotted", "": "Blank"}})",
       {{"physics.json", "", "layers.", "is not a layer number"},
        {"physics.json", "", "layers.-1", "layers are 0 to 31"},
        {"physics.json", "", "layers.32", "layers are 0 to 31"},
        {"physics.json", "", "layers.8.0", "is not a layer number"},
        {"physics.json", "", "layers.eight", "is not a layer number"}}},
      {R"({"layers": {"8": 8, "9": "", "10": "Hero", "11": "Hero"}})",
       {{"physics.json", "", "layers.11", "\"Hero\" is also the name of layer 10"},
        {"physics.json", "", "layers.8", "must be a name"},
        {"physics.json", "", "layers.9", "must be a name"}}},
      {R"({"ignoreCollisions": [8, 10]})",
       {{"physics.json", "", "ignoreCollisions.0", "must be a pair"},
        {"physics.json", "", "ignoreCollisions.1", "must be a pair"}}},
      {R"({"ignoreCollisions": {"8": 10}})", {{"physics.json", "", "ignoreCollisions", "must be a list"}}},
      {R"({"ignoreCollisions": [[8], [8, 9, 10], [8, "10"], [8.5, null], [-1, 32]]})",
       {{"physics.json", "", "ignoreCollisions.0", "must be a pair"},
        {"physics.json", "", "ignoreCollisions.1", "must be a pair"},
        {"physics.json", "", "ignoreCollisions.2.1", "must be a layer number"},
        {"physics.json", "", "ignoreCollisions.3.0", "must be a layer number"},
        {"physics.json", "", "ignoreCollisions.3.1", "must be a layer number"},
        {"physics.json", "", "ignoreCollisions.4.0", "layers are 0 to 31"},
        {"physics.json", "", "ignoreCollisions.4.1", "layers are 0 to 31"}}},
  };
  for (const Case& c : cases) {
    // The cases share the same two checks, so the trace is what tells which text failed.
    SCOPED_TRACE(c.text);
    ScratchAssets assets;
    assets.Write("physics.json", c.text);
    Diagnostics problems;
    EXPECT_FALSE(ReadPhysicsSettings(assets.Root(), problems));
    ExpectDiagnostics(problems, c.expected);
  }
}

class PhysicsSettingsApplied : public PhysicsFixture {
 public:
  ScratchAssets assets;

  // Returns whether the settings were applied, and also checks that success and an empty problem
  // list go together, so a silent failure or a success with problems fails the test that called
  // it.
  bool Load(const std::string& text) {
    assets.Write("physics.json", text);
    Diagnostics problems;
    const bool loaded = LoadPhysicsSettings(assets.Root(), problems);
    EXPECT_EQ(loaded, problems.Empty()) << problems.ToString();
    return loaded;
  }
  // A ball on `layer` dropped onto a floor on layer 10: where it is after a second.
  float DropOntoHeroLayer(int layer) {
    // The floor is 1 thick around y = 0, so its top is at 0.5 and a ball of radius 0.5 comes to
    // rest with its centre at 1.0.
    BoxCollider* floor = Box("floor", {0, 0, 0}, {10, 1, 10});
    floor->Owner().SetLayer(10);
    SphereCollider* ball = Sphere("ball", {0, 2, 0}, 0.5f);
    ball->Owner().SetLayer(layer);
    Body(ball);
    Steps(50);
    // Read before the ball is destroyed below; the step after that clears both objects out, so a
    // test can drop again in the same world.
    const float height = ball->Owner().GetTransform().Position().y;
    world.Destroy(&floor->Owner());
    world.Destroy(&ball->Owner());
    Steps(1);
    return height;
  }
};

TEST_F(PhysicsSettingsApplied, APairOfTheFileNoLongerCollides) {
  // The file says 10 then 8 while the check asks for 8 then 10: the order within a pair does not
  // matter.
  ASSERT_TRUE(Load(R"({"ignoreCollisions": [[10, 8]]})"));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
  EXPECT_LT(DropOntoHeroLayer(8), -1.0f);  // fell through the floor
  // Layers 0 and 9 are in no pair with 10 and still land, so only the named pair was switched off.
  EXPECT_NEAR(DropOntoHeroLayer(0), 1.0f, 0.05f);
  EXPECT_NEAR(DropOntoHeroLayer(9), 1.0f, 0.05f);
}

// Shared by the callback and the test's lambda, which sets it to zero before each run.
int touches = 0;

// Counts entries, not steps spent inside, so one bone that stays in the capsule for three steps
// adds 1.
class TouchCounter : public Component {
 public:
  static constexpr const char* kTypeName = "TouchCounter";
  static void Describe(ClassBuilder<TouchCounter>&) {}
  void OnTriggerEnter(Collider&) override { ++touches; }
};

// The ragdoll's case: passive bone triggers inside the hero's capsule.
TEST_F(PhysicsSettingsApplied, TriggersOfAPairOfTheFileAreNotTouched) {
  ASSERT_TRUE(Load(R"({"ignoreCollisions": [[8, 10]]})"));
  const auto touches_after_steps = [&](int bone_layer) {
    touches = 0;
    CapsuleCollider* capsule = Capsule("hero", {0, 1, 0}, 0.3f, 1.8f);
    capsule->Owner().SetLayer(10);
    capsule->Owner().AddComponent<TouchCounter>();
    // Both bodies are kinematic, so gravity and contacts do not part them and the overlap lasts
    // through the steps.
    Body(capsule, false)->SetIsKinematic(true);
    // Same centre as the capsule and a radius of 0.1 against 0.3, so the bone lies wholly inside
    // from the first step.
    SphereCollider* bone = Sphere("bone", {0, 1, 0}, 0.1f);
    bone->Owner().SetLayer(bone_layer);
    bone->SetIsTrigger(true);
    Body(bone, false)->SetIsKinematic(true);
    Steps(3);
    world.Destroy(&capsule->Owner());
    world.Destroy(&bone->Owner());
    Steps(1);
    return touches;
  };
  EXPECT_EQ(touches_after_steps(8), 0);
  // The control run: the same scene on an unpaired layer does count a touch, so the 0 above comes
  // from the pair and not from a scene that never overlaps.
  EXPECT_EQ(touches_after_steps(0), 1);
}

TEST_F(PhysicsSettingsApplied, ABrokenFileSwitchesNothingOff) {
  // The first pair is valid and only the second holds a string, yet neither takes effect: the
  // settings are applied whole or not at all.
  EXPECT_FALSE(Load(R"({"ignoreCollisions": [[8, 10], [8, "9"]]})"));
  EXPECT_TRUE(Physics::LayersCollide(8, 10));
}

// Both hosts start through here: a broken file stops the start with its problems.
TEST_F(PhysicsSettingsApplied, TheStartAppliesTheFileOrRefusesABrokenOne) {
  RunOptions options;
  // With no scene asked for, the folder needs nothing but physics.json for the start to succeed.
  options.scene_index.reset();
  options.asset_root = assets.Root();
  std::ostringstream err;
  options.err = &err;

  assets.Write("physics.json", R"({"ignoreCollisions": [[8, 10]]})");
  EXPECT_TRUE(LoadStartScene(options, world)) << err.str();
  EXPECT_FALSE(Physics::LayersCollide(8, 10));
  EXPECT_EQ(err.str(), "");

  // Drops the pair the good file applied before the broken one takes its place.
  Physics::ResetSettings();
  assets.Write("physics.json", R"({"ignoreCollisions": [[8, 40]]})");
  EXPECT_FALSE(LoadStartScene(options, world));
  EXPECT_NE(err.str().find("physics.json: ignoreCollisions.0.1: is not a layer"), std::string::npos) << err.str();
}

// The passive ragdoll sits inside the hero's capsule; the limp one must not push it.
TEST(PhysicsSettingsFile, TheGameKeepsTheBonesAndTheHeroApart) {
  Diagnostics problems;
  // Reads the game's own assets, not a scratch folder, so renaming layer 8 or 10 or dropping their
  // pair there fails here.
  const std::optional<PhysicsSettings> settings = ReadPhysicsSettings(MOMSDAY_ASSET_DIR, problems);
  ASSERT_TRUE(settings) << problems.ToString();
  EXPECT_EQ(settings->layerNames[8], "Ragdoll");
  EXPECT_EQ(settings->layerNames[10], "Hero");
  Physics::ResetSettings();
  ApplyPhysicsSettings(*settings);
  EXPECT_FALSE(Physics::LayersCollide(8, 10));
  // This test has no fixture, so it clears the pair itself; otherwise it would stay on for later
  // tests in the same process.
  Physics::ResetSettings();
}

TEST(PhysicsSettingsFile, ValidationReportsABrokenFile) {
  ScratchAssets assets;
  // An empty scene list gives validation a build file to read, leaving the layer number as the one
  // expected problem.
  assets.Write("build.json", R"({"scenes": []})");
  assets.Write("physics.json", R"({"layers": {"99": "Far"}})");
  Diagnostics problems;
  EXPECT_FALSE(ValidateAssets(assets.Root(), problems));
  ExpectDiagnostics(problems, {{"physics.json", "", "layers.99", "layers are 0 to 31"}});
}

}  // namespace
}  // namespace engine::physics_test
