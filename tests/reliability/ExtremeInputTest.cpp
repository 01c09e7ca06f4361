/*
 * Feeds the engine input far beyond normal use, a very deep chain of prefabs and huge time scales,
 * and checks that it refuses with clear messages or carries on. Each test writes its own assets as
 * JSON and then runs the validator or a headless host on them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/Diagnostics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/AssetValidator.h"
#include "platform/host/EngineTypes.h"
#include "tests/reliability/WorldChecks.h"
#include "tests/support/TempFolder.h"

namespace reliability {
namespace {

// Types are registered once for the whole suite, while each test gets a folder of its own. The
// random part of the name keeps test processes that run at the same time apart.
class ExtremeInput : public testing::Test {
 protected:
  static void SetUpTestSuite() { engine::RegisterEngineTypes(); }

  ExtremeInput() : folder_("momsday-extreme-" + std::to_string(std::random_device{}())) {}

  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = folder_.Path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  const std::filesystem::path& Root() const { return folder_.Path(); }

 private:
  engine::test::TempFolder folder_;
};

TEST_F(ExtremeInput, ValidationRefusesAChainOf3000PrefabFilesNamingTheSceneAndTheChain) {
  // Each file names the next as its child and the last has none, so Deep0 leads through all 3000.
  for (int i = 0; i < 3000; ++i) {
    const std::string next = i + 1 < 3000 ? R"(, "children": [{"prefab": "Deep)" + std::to_string(i + 1) + "\"}]" : "";
    Write("prefabs/Deep" + std::to_string(i) + ".json",
          R"({"name": "Deep", "root": {"name": "D)" + std::to_string(i) + "\"" + next + "}}");
  }
  Write("scenes/deep.json", R"({"name": "Deep", "objects": [{"prefab": "Deep0"}]})");
  Write("build.json", R"({"scenes": [{"name": "Deep", "file": "scenes/deep.json"}]})");
  engine::Diagnostics diagnostics;
  // Deep0 to Deep63 are the 64 allowed levels, so the scene fails at Deep64. Read alone, a prefab
  // fails when its chain to the end is longer than 64: that holds for Deep0 to Deep2935, which
  // makes 2936 messages, and 2937 with the scene's.
  EXPECT_FALSE(engine::ValidateAssets(Root(), diagnostics));
  // The scene, then each prefab read on its own whose chain passes the limit.
  ASSERT_EQ(diagnostics.Count(), 1u + 3000 - 64);
  EXPECT_TRUE(diagnostics.Items()[0].ToString().starts_with(
      "prefabs/Deep63.json: D63/Deep64: prefab: prefabs nest more than 64 deep: scenes/deep.json -> Deep0 -> Deep1 -> "))
      << diagnostics.Items()[0].ToString();
  for (std::size_t i = 1; i < diagnostics.Count(); ++i) {
    EXPECT_TRUE(diagnostics.Items()[i].message.starts_with("prefabs nest more than 64 deep: Deep"))
        << diagnostics.Items()[i].ToString();
  }
}

// A body dropped through time scales from the largest down to none and back: no frame
// runs more than its share of steps, the clock holds, and at 1 the physics steps again.
TEST_F(ExtremeInput, ExtremeTimeScalesNeitherHangNorStopThePhysics) {
  Write("build.json", R"({"scenes": [{"name": "Drop", "file": "scenes/drop.json"}]})");
  Write("scenes/drop.json", R"({"name": "Drop", "objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                                                            {"type": "Rigidbody"}]}]})");
  // Placing the ball back at 10 m sets the start for the last 30 frames, so its final height comes
  // from half a second at normal speed: 10 - 0.5 * 9.81 * 0.25 = 8.77.
  Write("drop.scenario", "timescale 1e10\nframes 20\ntimescale 1e12\nframes 100\ntimescale 0\nframes 5\n"
                         "timescale 1\nplace name:Ball 0 10 0\nframes 30\n");
  engine::RunOptions options;
  // The script asks for 20 + 100 + 5 + 30 = 155 frames, which fits within this limit.
  options.frames = 160;
  options.script_file = Root() / "drop.scenario";
  options.asset_root = Root();
  options.save_dir = Root() / "save";
  std::ostringstream trace, out, err;
  options.trace = &trace;
  options.out = &out;
  options.err = &err;
  engine::HeadlessHost host(options);
  engine::World world;
  EXPECT_EQ(host.Run(world), engine::kExitOk) << err.str();
  EXPECT_EQ(FindNonFinite(world), "");
  const engine::GameObject* ball = world.FindByName("Ball");
  ASSERT_NE(ball, nullptr);
  // Half a second of fall from 10 m.
  EXPECT_NEAR(ball->GetTransform().Position().y, 10 - 0.5f * 9.81f * 0.25f, 0.2f);
  // Catches a logged error even when the run ended with the exit code for success.
  EXPECT_EQ(trace.str().find(R"("level":"error")"), std::string::npos) << trace.str();
}

}  // namespace
}  // namespace reliability
