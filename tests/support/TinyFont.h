#pragma once
// The smallest TrueType font stb_truetype bakes: two glyphs (an empty one and `glyph`, the
// outline every printable character maps to), for tests and fuzz seeds that change one
// table at a time.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

using FontBytes = std::vector<std::uint8_t>;

inline void Put16(FontBytes& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

inline void Put32(FontBytes& bytes, std::uint32_t value) {
  Put16(bytes, value >> 16);
  Put16(bytes, value & 0xffff);
}

// A square of 500 by 700 units, one contour of four points on the curve.
inline FontBytes SquareGlyph() {
  FontBytes glyph;
  for (const std::uint32_t v : {1u, 0u, 0u, 500u, 700u, 3u, 0u}) Put16(glyph, v);  // contours, box, end, no code
  for (int i = 0; i < 4; ++i) glyph.push_back(1);                                 // on the curve, 16-bit steps
  for (const std::int32_t dx : {0, 500, 0, -500}) Put16(glyph, static_cast<std::uint16_t>(dx));
  for (const std::int32_t dy : {0, 0, 700, 0}) Put16(glyph, static_cast<std::uint16_t>(dy));
  return glyph;
}

inline FontBytes TinyFont(const FontBytes& glyph = SquareGlyph()) {
  std::vector<std::pair<std::string, FontBytes>> tables;
  FontBytes cmap;
  for (const std::uint32_t v : {0u, 1u, 3u, 1u}) Put16(cmap, v);  // one subtable, Windows Unicode
  Put32(cmap, 12);
  for (const std::uint32_t v : {6u, 10u + 2 * 95u, 0u, 32u, 95u}) Put16(cmap, v);  // format 6: 32 to 126
  for (int i = 0; i < 95; ++i) Put16(cmap, 1);
  FontBytes head(54, 0);
  head[51] = 1;  // 32-bit glyph locations
  FontBytes hhea(36, 0);
  hhea[4] = 800 >> 8;  // ascent 800
  hhea[5] = 800 & 0xff;
  hhea[6] = 0xff;  // descent -200
  hhea[7] = 0x38;
  hhea[35] = 2;  // metrics of both glyphs
  FontBytes hmtx;
  for (const std::uint32_t v : {500u, 0u, 500u, 0u}) Put16(hmtx, v);
  FontBytes loca;
  for (const std::uint32_t v : {0u, 0u, static_cast<std::uint32_t>(glyph.size())}) Put32(loca, v);
  FontBytes maxp;
  Put32(maxp, 0x00005000);
  Put16(maxp, 2);
  tables = {{"cmap", cmap}, {"glyf", glyph}, {"head", head}, {"hhea", hhea},
            {"hmtx", hmtx}, {"loca", loca},  {"maxp", maxp}};
  FontBytes font;
  Put32(font, 0x00010000);
  Put16(font, static_cast<std::uint32_t>(tables.size()));
  font.resize(12);
  std::uint32_t at = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (const auto& [tag, content] : tables) {
    font.insert(font.end(), tag.begin(), tag.end());
    Put32(font, 0);
    Put32(font, at);
    Put32(font, static_cast<std::uint32_t>(content.size()));
    at += (static_cast<std::uint32_t>(content.size()) + 3) & ~3u;
  }
  for (const auto& [tag, content] : tables) {
    font.insert(font.end(), content.begin(), content.end());
    font.resize((font.size() + 3) & ~std::size_t{3});
  }
  return font;
}

}  // namespace engine::test
