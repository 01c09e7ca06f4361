/*
 * Checks that JsonDepthProblem finds the first bracket nested deeper than a limit, here 4, without
 * requiring the text to be valid JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonText.h"

namespace engine {
namespace {

TEST(JsonDepth, CountsOnlyTheBracketsOutsideStrings) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // Columns count from 1 and name the bracket that goes too deep: in the second case the fifth
  // opening one is the tenth character.
  const Case cases[] = {
      {"at the limit", "[[{\"a\": [1]}]]", ""},
      {"one level past it", "[[{\"a\": [[1]]}]]", "more than 4 levels deep at line 1, column 10"},
      {"brackets inside a string", R"([["[[[[[[", "{{{{"]])", ""},
      {"an escaped quote keeps the string open", R"([["\"[[[[[["]])", ""},
      {"an escaped backslash closes it", R"([["\\", [[[0]]]]])", "more than 4 levels deep at line 1, column 11"},
      {"closing brackets beyond the opening ones", "]]]][[[[", ""},
      {"the line and column of a later line", "{\n  \"a\": [\n    [[[", "at line 3, column 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem = JsonDepthProblem(c.text, 4);
    // Searching for an empty string succeeds in any text, so "no problem" needs an exact
    // comparison.
    if (c.expected.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
  }
}

}  // namespace
}  // namespace engine
