/*
 * Checks the scenario script language from single words up to actions that run. TokenizeScriptLine
 * splits a line into words, ReadNumber and ReadInt interpret them, and ParseScenario looks up each
 * line's action in an ActionRegistry, giving back steps with line numbers and a list of errors. A
 * step's action is then called with a ScenarioContext and returns a count of frames. FakeContext
 * plays that part here, so actions run without a frame loop.
 */
#include "platform/script/ScenarioScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/script/ScenarioActions.h"

namespace engine {
namespace {

// Keeps just the text of each word, with quotes and escapes already resolved, so a whole line can
// be compared at once.
std::vector<std::string> Texts(const TokenizedLine& line) {
  std::vector<std::string> texts;
  for (const ScriptWord& word : line.words) texts.push_back(word.text);
  return texts;
}

TEST(ScenarioTokenizer, SplitsWordsAndKeepsQuotedTextAndJsonTogether) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"wait 1.5", {"wait", "1.5"}},
      {"  frames\t3   # three frames", {"frames", "3"}},
      {"# a whole comment", {}},
      {"", {}},
      {"frames 3\r", {"frames", "3"}},
      {"key down \"left shift\"", {"key", "down", "left shift"}},
      {"click name:\"Next Level\"", {"click", "name:Next Level"}},
      {"call \"name:Big Door\" Open", {"call", "name:Big Door", "Open"}},
      {R"(say "a \"quoted\" word \\ and \n")", {"say", R"(a "quoted" word \ and \n)"}},
      {"say \"#not a comment\" # but this is", {"say", "#not a comment"}},
      {"call name:Item#2 Use", {"call", "name:Item#2", "Use"}},
      {"call name:Item[2 Use", {"call", "name:Item[2", "Use"}},
      {"set name:A B.c [1, 2, 3]", {"set", "name:A", "B.c", "[1, 2, 3]"}},
      {"set name:A B.c [[1, 2], {\"k\": \"] x\"}] # c", {"set", "name:A", "B.c", "[[1, 2], {k: ] x}]"}},
  };
  for (const auto& [line, expected] : cases) {
    const TokenizedLine tokens = TokenizeScriptLine(line);
    EXPECT_EQ(tokens.error, "") << line;
    EXPECT_EQ(Texts(tokens), expected) << line;
  }
}

TEST(ScenarioTokenizer, KeepsTheRawWordForJson) {
  const TokenizedLine line = TokenizeScriptLine(R"(set name:A B.c {"k": "a b"} "say \"hi\"" 3)");
  ASSERT_EQ(line.words.size(), 6u);
  // JSON needs the quotes and backslashes as typed, which raw keeps; the text of this word would
  // lose the quotes around k.
  EXPECT_EQ(line.words[3].raw, R"({"k": "a b"})");
  EXPECT_EQ(line.words[4].raw, R"("say \"hi\"")");
  EXPECT_EQ(line.words[4].text, R"(say "hi")");
  // The flag tells a quoted number, which counts as text, from a bare one.
  EXPECT_TRUE(line.words[4].quoted);
  EXPECT_FALSE(line.words[5].quoted);
}

TEST(ScenarioTokenizer, RefusesUnclosedQuotesAndBrackets) {
  EXPECT_EQ(TokenizeScriptLine("call name:A Say \"open").error, "a quote is not closed");
  // The last quote is escaped, so it belongs to the text and the opening one stays unclosed.
  EXPECT_EQ(TokenizeScriptLine("call name:A Say \"open \\\"").error, "a quote is not closed");
  // Two brackets open and one closes, so nesting has to be counted.
  EXPECT_EQ(TokenizeScriptLine("set name:A B.c [1, [2, 3]").error, "a bracket is not closed");
}

TEST(ScenarioTokenizer, ReadsNumbersOnlyFromWholeUnquotedWords) {
  auto word = [](std::string text, bool quoted = false) { return ScriptWord{text, text, quoted}; };
  EXPECT_EQ(ReadNumber(word("1.5")), 1.5);
  EXPECT_EQ(ReadNumber(word("-2e3")), -2000.0);
  EXPECT_EQ(ReadInt(word("12")), 12);
  // The whole word must be a plain decimal number: trailing letters, hexadecimal, a leading plus
  // and the names of non-finite values give no result.
  for (const char* bad : {"1.5s", "nan", "inf", "", "0x10", "+1"}) EXPECT_FALSE(ReadNumber(word(bad))) << bad;
  EXPECT_FALSE(ReadNumber(word("1", true)));
  // A fraction is refused even when it is zero, and so is a value past 2147483647, the largest
  // 32-bit int.
  EXPECT_FALSE(ReadInt(word("1.0")));
  EXPECT_FALSE(ReadInt(word("99999999999")));
}

class ScenarioParse : public testing::Test {
 protected:
  // A test fixture is made anew for each test, so an action added by one test is unknown to the
  // others.
  ScenarioParse() { AddBuiltinActions(actions); }
  ActionRegistry actions;
};

TEST_F(ScenarioParse, NamesTheFileAndLineOfEveryBadLine) {
  // The limits differ by action: 3e38 fits a 32-bit float but exceeds the time scale's 1e12, while
  // 1e40 and -1e39 lie beyond the float range of about 3.4e38. For "place", three arguments are
  // within the allowed 2 to 4 but match neither of its forms, so they get a message of their own;
  // five fail the count.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump 3", "unknown action \"jump\""},
      {"wait", "\"wait\" takes 1 argument, found 0 (wait SECONDS)"},
      {"wait 1 2", "\"wait\" takes 1 argument, found 2 (wait SECONDS)"},
      {"wait soon", "SECONDS must be a number of 0 or more, not \"soon\""},
      {"wait -1", "SECONDS must be a number of 0 or more, not \"-1\""},
      {"frames 1.5", "N must be a whole number of 0 or more, not \"1.5\""},
      {"load first", "INDEX must be a whole number of 0 or more, not \"first\""},
      {"timescale -0.5", "VALUE must be a number of 0 or more, not \"-0.5\""},
      {"timescale 3e38", "VALUE must be at most 1e12, the largest time scale the clock holds, not \"3e38\""},
      {"call name:A", "\"call\" takes 2 or 3 arguments, found 1 (call TARGET Method [ARG])"},
      {"call name:A Grow 1e40", "ARG 1e40 is beyond the range of a 32-bit float"},
      {"call door Open", "target \"door\" must be written type:Component, tag:Tag, name:ObjectName, path:Root/Child or record:Name"},
      {"call name: Open", "target \"name:\" must be written"},
      {"set name:A B.c oops", "VALUE oops is not JSON"},
      {"set name:A B.c [1, 2,]", "VALUE [1, 2,] is not JSON"},
      {"set name:A B..c 1", "field path \"B..c\" has an empty part"},
      {"inspect name:A", "\"inspect\" takes 2 arguments, found 1"},
      {"place name:A 1 2", "\"place\" takes a target and X Y Z, or two targets"},
      {"place name:A 1 2 up", "\"up\" is not a 32-bit number"},
      {"place name:A 1 -1e39 0", "\"-1e39\" is not a 32-bit number"},
      {"place name:A door", "target \"door\" must be written"},
      {"place name:A 1 2 3 4", "\"place\" takes 2 to 4 arguments, found 5"},
      {"say \"unclosed", "a quote is not closed"},
  };
  for (const auto& [line, message] : cases) {
    const ScenarioScript script = ParseScenario(line, "t.scenario", actions);
    // Exactly one error is wanted per line, so a bad line must not set off follow-up messages.
    ASSERT_EQ(script.errors.size(), 1u) << line;
    // Just the start is compared, so some messages above are cut short, such as those on how a
    // target must be written.
    EXPECT_TRUE(script.errors[0].starts_with("t.scenario:1: " + message)) << script.errors[0];
  }
}

TEST_F(ScenarioParse, CountsCommentsAndBlankLinesAndReportsEveryError) {
  const ScenarioScript good = ParseScenario("wait 1\n# c\n\r\nframes 2\r\ninspect name:A active", "g", actions);
  EXPECT_TRUE(good.errors.empty());
  ASSERT_EQ(good.steps.size(), 3u);
  EXPECT_EQ(good.steps[1].line, 4);
  EXPECT_EQ(good.steps[2].line, 5);

  const ScenarioScript bad = ParseScenario("wait 1\n\n# c\njump\nframes x\nwait 2\n", "b.scenario", actions);
  ASSERT_EQ(bad.errors.size(), 2u);
  EXPECT_TRUE(bad.errors[0].starts_with("b.scenario:4: ")) << bad.errors[0];
  EXPECT_TRUE(bad.errors[1].starts_with("b.scenario:5: ")) << bad.errors[1];
}

class FakeContext : public ScenarioContext {
 public:
  World& GetWorld() override { return world; }
  // Sixty frames a second, the rate the frame counts of the wait test depend on.
  std::int64_t FrameTicks() const override { return FrameClock::kTicksPerSecond / 60; }
  void Trace(std::string_view event, EventFields fields) override { traced.emplace_back(event, std::move(fields)); }

  World world;
  std::vector<std::pair<std::string, EventFields>> traced;
};

TEST_F(ScenarioParse, ActionsAreAddedByName) {
  std::vector<std::string> pressed;
  // Here args starts after the action's name, so args[0] is "down" and args[1] the key. Setting
  // error is what refuses the line, even though an action is returned as well. The name is copied
  // into that action because it runs after parsing, whereas pressed is held by reference and must
  // outlive the script.
  auto parse = [&pressed](const std::vector<ScriptWord>& args, std::string& error) -> ScenarioAction {
    if (args[0].text != "down" && args[0].text != "up") error = "key goes down or up";
    return [&pressed, name = args[1].text](ScenarioContext&) {
      pressed.push_back(name);
      return 1;
    };
  };
  // The two counts of 2 match the two arguments that parse reads.
  actions.Add("key", {"key down|up NAME", 2, 2, parse});
  EXPECT_EQ(ParseScenario("key sideways x", "k", actions).errors.at(0), "k:1: key goes down or up");
  const ScenarioScript script = ParseScenario("key down \"left shift\"", "k", actions);
  ASSERT_EQ(script.steps.size(), 1u);
  FakeContext context;
  EXPECT_EQ(script.steps[0].action(context), 1);
  EXPECT_EQ(pressed, std::vector<std::string>{"left shift"});
}

TEST_F(ScenarioParse, WaitLetsWholeFramesRunRoundingHalvesUp) {
  FakeContext context;  // 1/60 s frames
  // Seconds times 60 gives the frames before rounding: 0.025 is 1.5 and becomes 2, 0.024 is 1.44
  // and becomes 1, and 0.008 is 0.48 and becomes 0, so a short wait may let no frame run.
  const std::vector<std::pair<std::string, int>> cases = {
      {"wait 1", 60}, {"wait 0", 0}, {"wait 0.5", 30}, {"wait 0.025", 2}, {"wait 0.024", 1}, {"wait 0.008", 0},
  };
  for (const auto& [line, frames] : cases) {
    const ScenarioScript script = ParseScenario(line, "w", actions);
    ASSERT_EQ(script.steps.size(), 1u) << line;
    EXPECT_EQ(script.steps[0].action(context), frames) << line;
  }
}

}  // namespace
}  // namespace engine
