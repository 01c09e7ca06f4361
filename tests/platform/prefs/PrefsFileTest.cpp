/*
 * Checks the text form of saved values from both sides. WritePrefsText has to give exact bytes
 * that ReadPrefsText turns back into the same map, and ReadPrefsText has to answer damaged text
 * with std::nullopt and a reason. Expected and broken texts mostly come from Sealed, which
 * computes its checksum here, so an error in the table-driven code cannot confirm itself.
 */
#include "platform/prefs/PrefsFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace engine {
namespace {

// Bit by bit, apart from the table the file code uses.
std::uint32_t ReferenceCrc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char byte : bytes) {
    crc ^= byte;
    // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A file around `lines` with a true checksum and the given count.
std::string Sealed(const std::string& lines, int count) {
  // The checksum covers the header and the value lines but not the "end" line that carries it.
  const std::string body = "momsday-prefs 1\n" + lines;
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(ReferenceCrc32(body)));
  return body + "end " + std::to_string(count) + " " + crc + "\n";
}

TEST(PrefsFile, AnyKeyAndEveryIntReadBackUnchanged) {
  const PrefsValues values = {{"level", 3},
                              {"", 1},
                              {"two words", INT_MIN},
                              {"line\nbreak\r%20", INT_MAX},
                              {"tab\tand\x7f", -1},
                              {"momé 🏠", 0}};
  const std::string text = WritePrefsText(values);
  std::string problem;
  EXPECT_EQ(ReadPrefsText(text, problem), values) << problem << "\n" << text;
  // A percent sign in a key is itself escaped: the key's literal "%20" is written as "%2520", so
  // it does not come back as a space.
  EXPECT_EQ(text, Sealed("1 \n3 level\n2147483647 line%0Abreak%0D%2520\n0 momé 🏠\n-1 tab%09and%7F\n-2147483648 two words\n", 6))
      << "keys sort by their bytes, escapes are %XX";
  EXPECT_EQ(WritePrefsText({}), Sealed("", 0));
  EXPECT_EQ(WritePrefsText({{"level", 3}, {"Mummy", 2}}), "momsday-prefs 1\n2 Mummy\n3 level\nend 2 b7453503\n")
      << "the documented example, its checksum as zlib computes it";
}

TEST(PrefsFile, AnyDamageIsRefusedWithItsReason) {
  const std::string good = WritePrefsText({{"coins", 120}, {"level", 4}});
  std::string flipped = good;
  // "120" becomes "920", still a well-formed line, so only the checksum can tell.
  flipped[flipped.find("120")] = '9';
  // Cases built with Sealed carry a true checksum, so the refusal has to come from the check they
  // are named after. 2147483648 is INT_MAX + 1.
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "does not start"},
      {"another format", "{\"level\": 4}\n", "does not start"},
      {"cut in the last line", good.substr(0, good.size() - 4), "cut short"},
      {"cut before the last line", good.substr(0, good.find("end")), "cut short"},
      {"bytes after the end", good + "x\n", "cut short"},
      {"one digit changed", flipped, "checksum"},
      {"no checksum", "momsday-prefs 1\n4 level\nend 1\n", "bad last line"},
      {"a key twice", Sealed("1 level\n2 level\n", 2), "key twice on line 3"},
      {"a value too big", Sealed("2147483648 level\n", 1), "bad line 2"},
      {"a value with a sign", Sealed("+4 level\n", 1), "bad line 2"},
      {"no key", Sealed("4\n", 1), "bad line 2"},
      {"a raw control character", Sealed("4 a\tb\n", 1), "bad line 2"},
      {"an escape of a plain character", Sealed("4 %41\n", 1), "bad line 2"},
      {"a short escape", Sealed("4 a%2\n", 1), "bad line 2"},
      {"the wrong count", Sealed("4 level\n", 2), "holds 1 keys, not 2"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(ReadPrefsText(c.text, problem), std::nullopt) << c.what;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
  }
}

}  // namespace
}  // namespace engine
