/*
 * Checks two guards on JSON text: a scan that reports nesting beyond a given depth, and a parser
 * that refuses repeated keys. Both describe the problem in words, and an empty text means there is
 * none.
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
  // The limit is 4, and the position given is that of the fifth open bracket. In [[{"a": [[1]]}]]
  // the brackets open at columns 1, 2, 3, 9 and 10, hence column 10.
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
    if (c.expected.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
  }
}

// nlohmann would keep the last of two equal keys; a file that repeats one is refused, with
// the path to the object that holds it.
TEST(ParseJsonText, RefusesAKeyRepeatedInOneObject) {
  struct Case {
    const char* text;
    std::string expected;  // empty: parses
  };
  // List positions in the path count from 0, so objects.1 is the second object. The last case
  // repeats "b" across different objects, which is allowed.
  const Case cases[] = {
      {R"({"a": 1, "b": 2, "a": 3})", R"(has the key "a" twice in its top object; keep one)"},
      {R"({"objects": [{"name": "x"}, {"name": "y", "tag": "t", "name": "z"}]})", R"(has the key "name" twice in objects.1; keep one)"},
      {R"({"l": [1, [true, {"k": 1, "k": 2}]]})", R"(has the key "k" twice in l.1.1; keep one)"},
      {R"({"a": {"b": 1}, "c": {"b": 2}, "b": [{"b": 3}, {"b": 4}]})", ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    const bool parsed = ParseJsonText(c.text, problem).has_value();
    EXPECT_EQ(parsed, c.expected.empty()) << c.text;
    // Text that parses must leave the problem empty.
    EXPECT_EQ(problem, c.expected) << c.text;
  }
}

}  // namespace
}  // namespace engine
