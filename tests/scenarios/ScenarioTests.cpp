// Runs every tests/scenarios/*.scenario in-process through the headless host, each in a
// fresh world and twice, and checks its trace against the .expect file beside it
// (docs/scenarios.md describes both formats).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/Values.h"
#include "platform/core/World.h"
#include "platform/host/CommandLine.h"
#include "platform/headless/HeadlessHost.h"

namespace engine {
namespace {

// Counts its frames and physics steps; offers methods for scripts to call.
class Counter : public Component {
 public:
  static constexpr const char* kTypeName = "Counter";
  static void Describe(ClassBuilder<Counter>& c) {
    c.Field("updates", &Counter::updates);
    c.Field("steps", &Counter::steps);
    c.Field("added", &Counter::added);
    // The names given here are how a script's call reaches the methods, so renaming one breaks the
    // scenarios that use it.
    c.Method("Add", &Counter::Add);
    c.Method("Freeze", &Counter::Freeze);
    c.Method("Open", &Counter::Open);
    c.Method("Roll", &Counter::Roll);
  }
  int updates = 0;
  int steps = 0;
  int added = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++steps; }
  // Logs the owner's name as well as the number, so the trace shows which object's Counter took
  // the call.
  void Add(int n) {
    added += n;
    Log::Info("Counter.Add " + std::to_string(n) + " on " + Owner().Name());
  }
  void Freeze() { Time::SetTimeScale(0); }
  void Open(const std::string& url) { Application::OpenURL(url); }
  // The drawn number goes into the log, so runs with different draws leave different output.
  void Roll() { Log::Info("rolled " + std::to_string(Random::Range(0, 1000))); }
};

// Shares a method name with Counter, to tell a named message from a direct call.
class Relay : public Component {
 public:
  static constexpr const char* kTypeName = "Relay";
  static void Describe(ClassBuilder<Relay>& c) {
    c.Method("Add", &Relay::Add);
    c.Method("Ping", &Relay::Ping);
  }
  void Add(int n) { Log::Info("Relay.Add " + std::to_string(n)); }
  void Ping() { Log::Info("Relay.Ping"); }
};

// Logs every update, so the trace shows which frames ran; quits in frame `quitAt`.
class Ticker : public Component {
 public:
  static constexpr const char* kTypeName = "Ticker";
  static void Describe(ClassBuilder<Ticker>& c) { c.Field("quitAt", &Ticker::quitAt); }
  // Frames count up from 0, so -1 matches none and the ticker runs on unless a scene sets this.
  int quitAt = -1;
  void Update() override {
    // Logged before the quit check, so the frame that quits still shows its own tick.
    Log::Info("tick " + std::to_string(Time::FrameCount()));
    if (Time::FrameCount() == quitAt) Application::Quit();
  }
};

// A described type that is no component: it lives by value inside Board, which gives the scenarios
// a nested field with a number, a list and a reference in it.
struct Stats {
  static constexpr const char* kTypeName = "Stats";
  static void Describe(ClassBuilder<Stats>& c) {
    c.Field("hp", &Stats::hp);
    c.Field("marks", &Stats::marks);
    c.Field("target", &Stats::target);
  }
  int hp = 0;
  std::vector<float> marks;
  Ref<GameObject> target;
};

// Has no behaviour; it offers one field of each shape: a nested struct, a list of component
// references, an object reference, a string and a colour.
class Board : public Component {
 public:
  static constexpr const char* kTypeName = "Board";
  static void Describe(ClassBuilder<Board>& c) {
    c.Field("stats", &Board::stats);
    c.Field("counters", &Board::counters);
    c.Field("door", &Board::door);
    c.Field("label", &Board::label);
    c.Field("tint", &Board::tint);
  }
  Stats stats;
  std::vector<Ref<Counter>> counters;
  Ref<GameObject> door;
  std::string label;
  Color tint;
};

// TypeOf is called for its effect and the result dropped. Every run calls this again in the same
// process, so registering has to bear repetition. Stats is not listed because it is only used as
// Board's field.
void RegisterTestTypes() {
  game::RegisterGameTypes();
  TypeOf<Counter>();
  TypeOf<Relay>();
  TypeOf<Ticker>();
  TypeOf<Board>();
}

// Start objects made in code, for an .expect file's "setup NAME".
const std::map<std::string, std::function<void(World&)>> kSetups = {
    {"garden",
     [](World& world) {
       // RunsInAWorldTheCallerPrepared looks up this object by name and reads its Counter, so both
       // must stay as they are.
       GameObject* gate = world.CreateObject("Gate");
       gate->AddComponent<Counter>();
       world.CreateObject("Bench", gate)->GetTransform().SetLocalPosition({0, 0.5f, 0});
     }},
};

const std::filesystem::path kScenarios = std::filesystem::path(MOMSDAY_TEST_DIR) / "scenarios";

// One .expect file, parsed. The matches keep the file's order, because CheckTrace looks for them
// in that order; without an "exit" line the run has to end with kExitOk.
struct Expectation {
  struct Match {
    int line = 0;
    bool none = false;  // no event may have these fields
    Json fields;
  };
  std::vector<std::string> args;
  std::string setup;
  int exit = kExitOk;
  std::vector<std::string> errors;
  std::vector<Match> matches;
};

// The first word of a line picks its meaning; a line that starts with no known word is taken whole
// as the JSON fields of an expected event. Several "args" lines add up, while a later "setup" or
// "exit" replaces an earlier one.
Expectation ReadExpectation(const std::filesystem::path& file) {
  Expectation expectation;
  std::ifstream in(file);
  EXPECT_TRUE(in) << "no expectation file " << file;
  std::string line;
  // Blank and comment lines count too, so the number in a failure message is the one an editor
  // shows.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = file.filename().string() + ":" + std::to_string(number);
    const std::size_t space = line.find(' ');
    // Without a space, find gives npos and substr then takes the whole line as the word.
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (line.empty() || line.starts_with("#")) continue;
    if (word == "args") {
      for (const ScriptWord& arg : TokenizeScriptLine(rest).words) expectation.args.push_back(arg.text);
    } else if (word == "setup") {
      expectation.setup = rest;
    } else if (word == "exit") {
      expectation.exit = std::stoi(rest);
    } else if (word == "error") {
      expectation.errors.push_back(rest);
    } else {
      const bool none = word == "none";
      // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
      // object. A misspelt keyword therefore ends up in the failure below, and reading goes on to
      // report further bad lines.
      Json fields = Json::parse(none ? rest : line, nullptr, false);
      if (!fields.is_object()) {
        ADD_FAILURE() << where << ": not an expectation: " << line;
        continue;
      }
      expectation.matches.push_back({number, none, std::move(fields)});
    }
  }
  return expectation;
}

struct Outcome {
  int exit = 0;
  std::string trace;
  std::string err;
};

// Runs one script in a new host with its own streams and returns all it left behind as strings.
// The checks in here are EXPECTs, since ASSERT cannot be used in a function that returns a value;
// a failed one is recorded and the run still goes ahead.
Outcome RunScenario(const std::filesystem::path& script, const std::vector<std::string>& args,
                    const std::string& setup = {}) {
  RegisterTestTypes();
  std::vector<std::string> command = {"--headless"};
  command.insert(command.end(), args.begin(), args.end());
  const ParsedCommandLine parsed = ParseCommandLine(command);
  EXPECT_EQ(parsed.error, "");
  RunOptions options = parsed.command.options;
  // The tests' own assets, unless the run names a folder (relative to this one:
  // ../../assets plays the game's own).
  const bool names_assets = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    return arg == "--assets" || arg.starts_with("--assets=");
  });
  // An absolute folder replaces kScenarios altogether, as the path operator / does; a relative one
  // is appended to it.
  options.asset_root = names_assets ? kScenarios / options.asset_root : kScenarios;
  options.script_file = script;
  // The test for empty matters: joining an empty path would give the folder itself, and the run
  // would seem to have a scene file.
  if (!options.scene_file.empty()) options.scene_file = kScenarios / options.scene_file;
  if (!setup.empty()) {
    EXPECT_TRUE(kSetups.contains(setup)) << "no setup " << setup;
    // Without a scene index the run starts from the objects the setup makes, not from a numbered
    // scene.
    options.scene_index.reset();
    if (kSetups.contains(setup)) options.setup = kSetups.at(setup);
  }
  // Every run saves into an empty folder of its own (the headless host's), never the user's.
  std::ostringstream trace, out, err;
  options.trace = &trace;
  options.out = &out;
  options.err = &err;
  const int exit = HeadlessHost(options).Run();
  EXPECT_EQ(out.str(), "") << "a trace run prints nothing else";
  return {exit, trace.str(), err.str()};
}

// A subset test: fields the expectation leaves out are ignored, so {"event":"inspect"} fits an
// inspect event of any frame, and {} fits every event. Values must be equal in full, nested ones
// included. The contains check comes first because a const Json may not be indexed with a missing
// key.
bool HasFields(const Json& event, const Json& fields) {
  for (const auto& [key, value] : fields.items()) {
    if (!event.contains(key) || event[key] != value) return false;
  }
  return true;
}

void CheckTrace(const std::string& trace, const Expectation& expectation) {
  std::vector<Json> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    events.push_back(Json::parse(line, nullptr, false));
    ASSERT_TRUE(events.back().is_object()) << "a trace line that is not a JSON object: " << line;
  }
  // The first event not yet used up. A match at index 4 moves this to 5, so two equal expectations
  // need two separate events.
  std::size_t next = 0;
  for (const Expectation::Match& match : expectation.matches) {
    // A "none" line covers the whole trace wherever it stands in the file, and does not move the
    // search on.
    if (match.none) {
      for (const Json& event : events) {
        EXPECT_FALSE(HasFields(event, match.fields))
            << "line " << match.line << ": no event may have " << match.fields.dump() << ", but " << event.dump();
      }
      continue;
    }
    // Events between two matches are skipped freely; only the order counts.
    const auto found = std::find_if(events.begin() + static_cast<std::ptrdiff_t>(next), events.end(),
                                    [&](const Json& event) { return HasFields(event, match.fields); });
    if (found == events.end()) {
      ADD_FAILURE() << "line " << match.line << ": no event " << match.fields.dump() << " after event " << next;
      // Later matches have no place to start from after a miss, so checking ends here, with one
      // failure instead of a string of them.
      return;
    }
    next = static_cast<std::size_t>(found - events.begin()) + 1;
  }
}

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kScenarios)) {
    if (entry.path().extension() == ".scenario") names.push_back(entry.path().stem().string());
  }
  // A directory is listed in no set order; sorting keeps the order of the tests the same
  // everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

class Scenario : public testing::TestWithParam<std::string> {};

// Only the first run is held against the .expect file; the second has to equal the first.
TEST_P(Scenario, TraceMeetsItsExpectationAndRepeatsByteForByte) {
  const std::filesystem::path script = kScenarios / (GetParam() + ".scenario");
  const Expectation expectation = ReadExpectation(kScenarios / (GetParam() + ".expect"));
  const Outcome first = RunScenario(script, expectation.args, expectation.setup);
  EXPECT_EQ(first.exit, expectation.exit) << first.err;
  for (const std::string& error : expectation.errors) {
    EXPECT_NE(first.err.find(error), std::string::npos) << "standard error lacks \"" << error << "\":\n" << first.err;
  }
  CheckTrace(first.trace, expectation);
  // MOMSDAY_TRACE_DUMP=DIR keeps every trace, so a refactoring can be checked byte for byte.
  if (const char* dump = std::getenv("MOMSDAY_TRACE_DUMP")) {
    // Binary mode keeps newlines untranslated on every platform. The folder must exist already,
    // since ofstream makes none.
    std::ofstream(std::filesystem::path(dump) / (GetParam() + ".jsonl"), std::ios::binary) << first.trace;
  }
  // Run in the same process, so state that the first run leaves behind in globals shows up as a
  // difference.
  const Outcome second = RunScenario(script, expectation.args, expectation.setup);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.err, second.err);
  if (HasFailure()) std::cerr << "trace:\n" << first.trace;
}

// The file's stem becomes the test's name, and GoogleTest accepts only letters, digits and
// underscores there. The folder is read when the test program starts, so a new scenario needs no
// change here.
INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(HeadlessHost, TheSeedDecidesTheRandomDraws) {
  const std::filesystem::path script = kScenarios / "random.scenario";
  const Outcome one = RunScenario(script, {"--seed", "1"});
  EXPECT_EQ(one.trace, RunScenario(script, {"--seed", "1"}).trace);
  EXPECT_NE(one.trace, RunScenario(script, {"--seed", "2"}).trace);
  // A run without --seed must behave as seed 0.
  EXPECT_EQ(RunScenario(script, {}).trace, RunScenario(script, {"--seed", "0"}).trace);
}

TEST(HeadlessHost, RunsInAWorldTheCallerPrepared) {
  RegisterTestTypes();
  World world;
  kSetups.at("garden")(world);
  RunOptions options;
  options.scene_index.reset();
  options.asset_root = kScenarios;
  options.script_file = kScenarios / "prepared_world.scenario";
  std::ostringstream trace;
  options.trace = &trace;
  ASSERT_EQ(HeadlessHost(options).Run(world), kExitOk);
  // Compared as text, so the order of the keys and the digits count too: 0.033333335 is 1/30 in
  // single precision.
  const std::string line =
      R"({"frame":3,"time":0.033333335,"event":"inspect","target":"name:Gate","field":"Counter.updates","value":2})";
  EXPECT_NE(trace.str().find(line), std::string::npos) << trace.str();
  // The world lives on after the run, two frames further.
  EXPECT_EQ(world.Clock().FrameCount(), 3);
  EXPECT_EQ(world.FindByName("Gate")->GetComponent<Counter>()->updates, 2);
}

TEST(HeadlessHost, WithoutATracePrintsReadableLinesAndKeepsTheLogOffStandardError) {
  RegisterTestTypes();
  RunOptions options;
  options.asset_root = kScenarios;
  options.script_file = kScenarios / "call.scenario";
  std::ostringstream out, err;
  options.out = &out;
  options.err = &err;
  // Captures the process's own standard error, which is separate from the err stream handed to the
  // host and checked at the end.
  testing::internal::CaptureStderr();
  const int exit = HeadlessHost(options).Run();
  // Read before the ASSERT, so the capture has ended even if the test stops there.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(exit, kExitOk);
  const std::string text = out.str();
  // Each line is looked for on its own, in no order. The closing newline pins the end, so "= 3"
  // cannot be met by "= 30".
  for (const char* line : {"[frame 0, 0.000 s] scene 0 \"House\" is live\n",
                           "[frame 0, 0.000 s] call name:Hub Add 2\n",
                           "[frame 0, 0.000 s] [info] Relay.Add 2\n",
                           "[frame 0, 0.000 s] missing: name:Hub has no method Nope\n",
                           "[frame 0, 0.000 s] missing: nothing matches type:Nobody\n",
                           "[frame 3, 0.033 s] path:Hub Counter.added = 3\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << "no line " << line << " in\n" << text;
  }
  EXPECT_EQ(err.str(), "");
}

TEST(HeadlessHost, AStartSceneThatDoesNotLoadEndsTheRun) {
  RegisterTestTypes();
  // The arguments themselves parse without error, which RunScenario checks; the failure has to
  // come from loading the scene.
  const Outcome outcome = RunScenario(kScenarios / "call.scenario", {"--scene", "5"});
  EXPECT_EQ(outcome.exit, kExitFailure);
  EXPECT_NE(outcome.err.find("build.json: has no scene 5"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace engine
