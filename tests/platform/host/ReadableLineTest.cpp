/*
 * Checks that text from a game cannot break up the readable trace: EscapeControls turns control
 * characters into visible escapes, and ReadableLine shows names and log texts in that form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ControlEscapes.h"
#include "platform/host/TraceWriter.h"

namespace engine {
namespace {

TEST(EscapeControls, WritesControlCharactersAsEscapesAndKeepsTheRest) {
  // The explicit length 7 keeps the text after the nul, where a plain literal would end. The lone
  // \xc2 is an incomplete UTF-8 sequence and passes through unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain Ünïcode", "plain Ünïcode"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[2Jred", "\\x1b[2Jred"},
      {"del\x7f", "del\\x7f"},
      {"next\xc2\x85line", "next\\u0085line"},  // C1 line break in UTF-8
      {"\xc2\xa0kept", "\xc2\xa0kept"},         // a no-break space is text
      {"cut\xc2", "cut\xc2"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControls(text), shown);
}

TEST(ReadableLine, ANameHoldingALineBreakCannotForgeALine) {
  // Written raw, the part after the break would look like a genuine record of frame 9.
  const std::string forged = "Menu\n[frame 9, 0.150 s] quit";
  const std::string line = ReadableLine(3, 0.05, "scene", {{"index", 1}, {"name", forged}});
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line, "[frame 3, 0.050 s] scene 1 \"Menu\\n[frame 9, 0.150 s] quit\" is live");
  // Log text is printed without quotes but is escaped all the same.
  EXPECT_EQ(ReadableLine(3, 0.05, "log", {{"level", "info"}, {"text", "\x1b]0;title\x07"}}),
            "[frame 3, 0.050 s] [info] \\x1b]0;title\\x07");
}

}  // namespace
}  // namespace engine
