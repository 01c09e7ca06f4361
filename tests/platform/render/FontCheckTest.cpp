/*
 * Damages fonts in chosen places and checks what FontProblem says of them, an empty answer meaning
 * that the font is taken. The first test overwrites fields in copies of the shipped font, finding
 * them through its table directory. The second puts altered outlines into a tiny font built in
 * memory. Both run a table of cases and compare only the start of each message, so the numbers
 * that follow may vary.
 */
#include "platform/render/FontCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/TinyFont.h"

namespace engine {
namespace {

using test::FontBytes;
using test::Put16;

// A file that cannot be opened gives an empty font, which the size check in the test catches
// before any offset is used.
FontBytes ShippedFont() {
  std::ifstream in(std::filesystem::path(MOMSDAY_ASSET_DIR) / "fonts" / "DejaVuSans.ttf", std::ios::binary);
  return FontBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Font numbers are stored with the highest byte first. Each byte is widened before its shift, as a
// top byte of 0x80 or more would not fit a signed int. Nothing checks that four bytes are there.
std::uint32_t Get32(const FontBytes& font, std::size_t at) {
  return std::uint32_t{font[at]} << 24 | std::uint32_t{font[at + 1]} << 16 | std::uint32_t{font[at + 2]} << 8 |
         font[at + 3];
}

// Keeps the low 16 bits of `value` and drops the rest: 0x7ffe is stored as 7f, fe.
void Set16(FontBytes& font, std::size_t at, std::uint32_t value) {
  font[at] = static_cast<std::uint8_t>(value >> 8);
  font[at + 1] = static_cast<std::uint8_t>(value);
}

void Set32(FontBytes& font, std::size_t at, std::uint32_t value) {
  Set16(font, at, value >> 16);
  Set16(font, at + 2, value & 0xffff);
}

// Where the table `tag` starts.
std::size_t TableAt(const FontBytes& font, const char* tag) {
  // Bytes 4 and 5 hold the number of tables. Their 16-byte records start at byte 12, each with the
  // tag first, the table's offset at 8 and its length at 12.
  const std::size_t tables = std::size_t{font[4]} << 8 | font[5];
  for (std::size_t i = 0; i < tables; ++i) {
    if (std::memcmp(&font[12 + 16 * i], tag, 4) == 0) return Get32(font, 12 + 16 * i + 8);
  }
  // Marks the test as failed but does not stop it; the caller goes on with offset 0.
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

// The shipped font's character map: Windows Unicode records 3 (format 4) and 4 (format
// 12, the one stb_truetype picks, being last).
std::size_t CmapRecord(const FontBytes& font, int record) { return TableAt(font, "cmap") + 4 + 8 * record; }
// The offset in a record counts from the start of the cmap table, not of the file, so the two are
// added.
std::size_t SegmentMap(const FontBytes& font) { return TableAt(font, "cmap") + Get32(font, CmapRecord(font, 3) + 4); }
void UseSegmentMap(FontBytes& font) { Set16(font, CmapRecord(font, 4), 2); }  // not Unicode any more

// stb_truetype reads past the end of, asserts on or recurses without end on each of
// these; each is refused naming the table.
TEST(FontProblem, RefusesWhatStbTruetypeWouldReadOutsideTheFont) {
  struct Case {
    const char* what;
    std::function<void(FontBytes&)> change;
    const char* says;  // the start of the problem; empty: taken
  };
  // The offsets follow the tables' layouts. For "no height", the low half of the four bytes at
  // hhea + 2 is the ascent, stored at + 4; written over the descent at + 6, it makes the two
  // equal. The entries of loca take four bytes here, so glyph 6253 starts at 4 * 6253 = 25012.
  const Case cases[] = {
      {"the shipped font", [](FontBytes&) {}, ""},
      {"its segment map, format 4", UseSegmentMap, ""},
      {"an OpenType font with CFF outlines", [](FontBytes& f) { Set32(f, 0, 0x4f54544f); }, "font: has CFF outlines"},
      {"the table directory cut off", [](FontBytes& f) { f.resize(100); }, "font: the table directory lies past"},
      {"a table past the end", [](FontBytes& f) { Set32(f, 12 + 16 * 10 + 12, 0x7fffffff); }, "glyf: the table lies past"},
      {"the character map past the end", [](FontBytes& f) { Set32(f, CmapRecord(f, 4) + 4, 0x7ffffff0); },
       "cmap: the Unicode subtable lies past the end of the table"},
      {"a character map of format 2",
       [](FontBytes& f) { Set16(f, TableAt(f, "cmap") + Get32(f, CmapRecord(f, 4) + 4), 2); },
       "cmap: the Unicode subtable has format 2"},
      {"no Unicode subtable",
       [](FontBytes& f) {
         // Record 2 can stay as it is, since it is not a Unicode one.
         for (const int record : {0, 1, 3, 4}) Set16(f, CmapRecord(f, record), 2);
       },
       "cmap: has no Unicode subtable"},
      {"format 12 with more groups than the file holds",
       [](FontBytes& f) { Set32(f, TableAt(f, "cmap") + Get32(f, CmapRecord(f, 4) + 4) + 12, 0x00ffffff); },
       "cmap: the subtable of format 12's groups lie past the end of the table"},
      {"format 4 with more segments than its table holds",
       [](FontBytes& f) {
         // Without this the format 12 map would still be the one picked, and the damage to format
         // 4 would go unnoticed.
         UseSegmentMap(f);
         // The header holds the segment count doubled, 2 * 32767 = 0xfffe. The search range is
         // twice the largest power of two in the count, 2 * 16384 = 0x8000, with exponent 14 and
         // remainder 0xfffe - 0x8000 = 0x7ffe. As these agree, only the table's length can give
         // the font away.
         const std::size_t map = SegmentMap(f);
         // 32767 segments, the search header to match
         for (const auto& [at, value] : {std::pair{6, 0xfffeu}, {8, 0x8000u}, {10, 14u}, {12, 0x7ffeu}}) {
           Set16(f, map + at, value);
         }
       },
       "cmap: the subtable of format 4's segments lie past the end of the table"},
      {"format 4 with a search range that leaves its segments",
       [](FontBytes& f) {
         UseSegmentMap(f);
         // Only the search range changes, so it no longer fits the segment count stored before it.
         Set16(f, SegmentMap(f) + 8, 0xfffe);
       },
       "cmap: the subtable of format 4 has a search header"},
      {"no metrics", [](FontBytes& f) { Set16(f, TableAt(f, "hhea") + 34, 0); }, "hhea: gives 0 glyph metrics"},
      {"no height", [](FontBytes& f) { Set16(f, TableAt(f, "hhea") + 6, Get32(f, TableAt(f, "hhea") + 2) & 0xffff); },
       "hhea: the ascent is not above the descent"},
      {"more glyphs than metrics", [](FontBytes& f) { Set16(f, TableAt(f, "maxp") + 4, 0xffff); },
       "hmtx: has 24982 bytes; at least"},
      {"an unknown location format", [](FontBytes& f) { Set16(f, TableAt(f, "head") + 50, 2); },
       "head: the location format is 2"},
      {"a glyph past the glyph table",
       [](FontBytes& f) { Set32(f, TableAt(f, "loca") + 4 * 6253, 0x7fffffff); }, "loca: glyph 6253 starts at"},
  };
  // Read once and copied for each case, so that no change carries over into the next.
  const FontBytes shipped = ShippedFont();
  ASSERT_GT(shipped.size(), 100000u);
  for (const Case& c : cases) {
    FontBytes font = shipped;
    c.change(font);
    const std::string problem = FontProblem(font);
    // Every string starts with an empty one, so a font that must be taken needs an exact
    // comparison.
    if (c.says[0] == '\0') {
      EXPECT_EQ(problem, "") << c.what;
    } else {
      EXPECT_TRUE(problem.starts_with(c.says)) << c.what << ": " << problem;
    }
  }
}

// Outlines, in a font of one glyph that every character maps to.
TEST(FontProblem, RefusesOutlinesStbTruetypeCannotBuild) {
  // Builds a glyph with -1 contours (0xffff), which marks a composite, a box from 0, 0 to 500, 700
  // and one component. Flag 2 says that the component is placed by an offset, here two single
  // bytes in one 16-bit value; flag 32 says that another component follows.
  const auto composite = [](std::uint32_t flags, std::uint32_t component, std::initializer_list<std::uint32_t> rest) {
    FontBytes glyph;
    for (const std::uint32_t v : {0xffffu, 0u, 0u, 500u, 700u, flags, component}) Put16(glyph, v);
    for (const std::uint32_t v : rest) Put16(glyph, v);
    return glyph;
  };
  FontBytes cut = test::SquareGlyph();
  cut.resize(cut.size() - 3);
  FontBytes disordered = test::SquareGlyph();
  Set16(disordered, 0, 2);  // two contours ending at 3, then at 0
  // The contours' end points follow the ten-byte header, so the new 0 lands right after the
  // square's own 3.
  disordered.insert(disordered.begin() + 12, {0, 0});
  FontBytes lonely_off = test::SquareGlyph();
  Set16(lonely_off, 0, 2);  // contours ending at 2 and at 3, point 3 off the curve
  lonely_off.insert(lonely_off.begin() + 10, {0, 2});
  // The inserted end point moved everything after it by two bytes, so the four points' flags now
  // lie at 16 to 19. Clearing the last takes point 3 off the curve.
  lonely_off[19] = 0;
  FontBytes inside_out = test::SquareGlyph();
  Set16(inside_out, 2, 600);  // x from 600 to 500
  FontBytes wide = test::SquareGlyph();
  Set16(wide, 6, 16000);  // 16 times the font's height: wider than the atlas
  struct Case {
    const char* what;
    FontBytes glyph;
    const char* says;
  };
  // The outline under test is glyph 1 and glyph 0 is empty, so a composite naming component 1
  // contains itself.
  const Case cases[] = {
      {"a square", test::SquareGlyph(), ""},
      {"no outline", {}, ""},
      {"a composite of the empty glyph", composite(2, 0, {0}), ""},
      {"a glyph cut short", cut, "glyf: glyph 1 runs past its end"},
      {"contours out of order", disordered, "glyf: glyph 1 has contours that do not end in order"},
      {"a last point alone off the curve", lonely_off, "glyf: glyph 1 ends in a contour of one point off the curve"},
      {"a box inside out", inside_out, "glyf: glyph 1 has a box whose corners"},
      {"a glyph wider than the atlas", wide, "glyf: glyph 1 is more than 15 times the font's height across"},
      {"a composite of itself", composite(2, 1, {0}), "glyf: glyph 1 contains itself"},
      {"a component placed by its points", composite(0, 0, {0}), "glyf: glyph 1 places a component by its points"},
      {"a component the font lacks", composite(2, 7, {0}), "glyf: glyph 1 has a component, glyph 7"},
      {"a component cut off", composite(2 | 32, 0, {0}), "glyf: glyph 1 runs past its end"},
  };
  for (const Case& c : cases) {
    const std::string problem = FontProblem(test::TinyFont(c.glyph));
    if (c.says[0] == '\0') {
      EXPECT_EQ(problem, "") << c.what;
    } else {
      EXPECT_TRUE(problem.starts_with(c.says)) << c.what << ": " << problem;
    }
  }
}

}  // namespace
}  // namespace engine
