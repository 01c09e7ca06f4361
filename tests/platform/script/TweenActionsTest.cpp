/*
 * Feeds one-line scenarios to the parser with the tween actions registered and checks the errors
 * it collects; no world is built and no tween runs.
 */
#include "platform/script/TweenActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TweenScenarioAction, ABadTweenLineIsRefusedBeforeTheRun) {
  ActionRegistry actions;
  AddTweenActions(actions);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tween name:A spin z=1", "\"spin\" is not a tween"},
      {"tween A move x=1", "target \"A\" must be written"},
      {"tween name:A move x=one", "tween option x needs a 32-bit number"},
      {"tween name:A move ease=easeOutNothing", "\"easeOutNothing\" is not an easing curve"},
      {"tween name:A move loop=forever", "\"forever\" is not a loop mode"},
      {"tween name:A move colour=red", "unknown tween option \"colour\""},
      {"tween name:A move x", "must be written KEY=VALUE"},
      {"tween name:A move receiver=B", "target \"B\" must be written"},
      {"tween name:A", "tween TARGET move|scale|rotate|shake|punch"},
  };
  for (const auto& [line, error] : cases) {
    const ScenarioScript script = ParseScenario(line, "t.scenario", actions);
    // Exactly one error per bad line, and the stop here on a mismatch keeps errors[0] below from
    // reading an empty list.
    ASSERT_EQ(script.errors.size(), 1u) << line;
    EXPECT_NE(script.errors[0].find(error), std::string::npos) << line << ": " << script.errors[0];
  }
  // The two literals join into one line. The bare word local is accepted here, while a bare x
  // above is refused for lacking its value.
  const ScenarioScript good = ParseScenario(
      "tween name:A rotate z=900 speed=220 ease=linear loop=pingPong local delay=0.5 oncomplete=Done "
      "receiver=path:Hub/Board time=2",
      "g.scenario", actions);
  // at(0) is evaluated only when the check fails, so an empty list never makes it throw.
  EXPECT_TRUE(good.errors.empty()) << good.errors.at(0);
}

}  // namespace
}  // namespace engine
