/*
 * Tests the monkey from its parts upwards: the judging of single trace lines, the checked trace
 * stream, the search for bad numbers in a world, and then whole runs through RunMonkey. Two of
 * those runs play fixture scenes in which a Saboteur component quits the game or spoils its own
 * placement at a set frame, so that the expected counts do not hang on the random input. The last
 * test plays the game's own assets and compares trace digests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "game/GameRegistry.h"
#include "platform/app/Application.h"
#include "platform/host/EngineTypes.h"
#include "platform/core/Component.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/core/World.h"
#include "tests/reliability/Monkey.h"
#include "tests/reliability/TraceCheck.h"
#include "tests/reliability/WorldChecks.h"

namespace reliability {
namespace {

TEST(TraceLineProblem, TellsWhatIsWrongWithALine) {
  struct Case {
    const char* line;
    const char* problem;  // the start of it; empty for a good line
  };
  const Case cases[] = {
      {R"({"frame":3,"time":0.05,"event":"log","level":"info","text":"hi"})", ""},
      {R"({"frame":3,"time":0.05,"event":"quit"})", ""},
      {R"({"frame":3,"time":0.05,"event":"log")", "not JSON"},
      {R"([3, 0.05, "log"])", "not an object"},
      {R"({"time":0.05,"frame":3,"event":"log"})", "\"frame\" is not first"},
      {R"({"frame":3.5,"time":0.05,"event":"log"})", "\"frame\" is not first"},
      {R"({"frame":3,"time":null,"event":"log"})", "\"time\" is not second"},
      {R"({"frame":3,"time":0.05,"event":""})", "\"event\" is not third"},
      {R"({"frame":2,"time":0.05,"event":"log"})", "the frame went back"},
      {R"({"frame":3,"time":0.04,"event":"log"})", "the time went back"},
      {"{\"frame\":3,\"time\":0.05,\"event\":\"log\",\"text\":\"\xff\"}", "not JSON"},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so every line is judged as if it followed one of frame 3 at 0.05
    // seconds. Frame 2 or time 0.04 is therefore a step back.
    std::int64_t frame = 3;
    double time = 0.05;
    EXPECT_TRUE(TraceLineProblem(c.line, frame, time).starts_with(c.problem)) << c.line;
  }
}

TEST(CheckedTrace, KeepsTheFirstBadLineAndDigestsEverything) {
  CheckedTrace trace;
  trace << R"({"frame":0,"time":0,"event":"scene","index":0})"
        << "\n";
  trace << R"({"frame":1,"time":0.0166667,"event":"quit"})"
        << "\n";
  EXPECT_EQ(trace.Problem(), "");
  // Taken while the trace is still good, to show at the end that later lines change it.
  const std::uint64_t digest = trace.Digest();
  trace.StartRun();  // a new run counts from frame 0 again
  trace << R"({"frame":0,"time":0,"event":"scene","index":0})"
        << "\n";
  trace << "half a line\n"
        << R"({"frame":1,"time":0,"event":"x"})"
        << "\n";
  // The good line that came after the bad one does not clear the problem.
  EXPECT_EQ(trace.Problem(), "not JSON: half a line");
  // Two lines before StartRun and three after it: the count goes on over runs and includes the bad
  // line.
  EXPECT_EQ(trace.Lines(), 5u);
  EXPECT_NE(trace.Digest(), digest);
}

TEST(FindNonFinite, NamesTheObjectAndWhatHoldsTheBadNumber) {
  engine::World world;
  engine::GameObject* root = world.CreateObject("House");
  engine::GameObject* lamp = world.CreateObject("Lamp", root);
  lamp->SetActive(false);  // inactive objects count too
  EXPECT_EQ(FindNonFinite(world), "");

  lamp->GetTransform().SetLocalPosition({0, std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_EQ(FindNonFinite(world), "House/Lamp: local position (0, nan, 0)");

  // Finite parts whose product overflows.
  lamp->GetTransform().SetLocalPosition({1e30f, 0, 0});
  // The lamp's position becomes 1e30 * 1e30 = 1e60, beyond a float's largest value of about
  // 3.4e38. Both local values are finite, so only a check of the combined position can find it.
  root->GetTransform().SetLocalScale({1e30f, 1, 1});
  EXPECT_TRUE(FindNonFinite(world).starts_with("House/Lamp: position (")) << FindNonFinite(world);
}

// Quits the game, or breaks its own placement, in the frame it is told.
class Saboteur : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Saboteur";
  static void Describe(engine::ClassBuilder<Saboteur>& c) {
    c.Field("quitAt", &Saboteur::quitAt);
    c.Field("breakAt", &Saboteur::breakAt);
  }
  // Frame counts are never negative, so -1 leaves this act out; a fixture scene sets only the one
  // it wants.
  int quitAt = -1;
  int breakAt = -1;
  void Update() override {
    if (engine::Time::FrameCount() == quitAt) engine::Application::Quit();
    if (engine::Time::FrameCount() == breakAt) {
      GetTransform().SetLocalPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    }
  }
};

class MonkeyRuns : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. The Saboteur is no type of the game's or the
  // engine's, so it needs a call of its own before a scene can name it.
  static void SetUpTestSuite() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::TypeOf<Saboteur>();
  }
  static MonkeyOptions Fixture(int scene, int frames) {
    MonkeyOptions options;
    options.scene = scene;
    options.frames = frames;
    // The fixtures have their own build list, so scenes 0 and 1 here are not the game's.
    options.asset_root = std::filesystem::path(MOMSDAY_TEST_DIR) / "reliability" / "fixtures";
    return options;
  }
};

TEST_F(MonkeyRuns, AfterAQuitItStartsItsSceneAgainForTheFramesLeft) {
  const MonkeyReport report = RunMonkey(Fixture(0, 100));  // quits in frame 40 of every start
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.frames, 100);
  // Two starts end in a quit and the third is cut off by the frame limit, so there are three loads
  // but two restarts.
  EXPECT_EQ(report.restarts, 2);
  EXPECT_EQ(report.scene_loads, 3);
}

TEST_F(MonkeyRuns, ABrokenPlacementStopsTheRunAtTheFrameThatBrokeIt) {
  const MonkeyReport report = RunMonkey(Fixture(1, 100));  // breaks in frame 30
  EXPECT_EQ(report.failure, "Shelf/Saboteur: local position (nan, 0, 0)");
  // Step finds the damage when the clock already stands at 31 and takes one off for the frame that
  // did it.
  EXPECT_EQ(report.failure_frame, 30);
  EXPECT_EQ(report.frames, 31);  // the next frame had begun when its start found it
}

TEST_F(MonkeyRuns, TheSeedAloneGivesTheRun) {
  MonkeyOptions options;
  // No fixture here: the asset root keeps its default, the game's own assets.
  options.scene = 1;
  options.seed = 7;
  options.frames = 600;
  const MonkeyReport first = RunMonkey(options);
  const MonkeyReport second = RunMonkey(options);
  EXPECT_EQ(first.failure, "");
  EXPECT_EQ(first.frames, 600);
  // Without any click, equal digests would say little about the input being repeated.
  EXPECT_GT(first.clicks, 0);
  EXPECT_EQ(first.trace_digest, second.trace_digest);
  EXPECT_EQ(first.trace_lines, second.trace_lines);

  options.seed = 8;
  // A digest that ignored the input would pass the comparisons above; another seed has to change
  // it.
  EXPECT_NE(RunMonkey(options).trace_digest, first.trace_digest);
}

}  // namespace
}  // namespace reliability
