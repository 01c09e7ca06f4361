#pragma once
// Fonts are outside input, and stb_truetype trusts every offset a font holds: a table
// directory that looks sound can still point its character map, its glyph locations or its
// outlines past the end of the file. Before a host hands a font to stb_truetype, this walks
// what baking the given characters reads (the table directory, cmap, maxp, head, hhea,
// hmtx, loca, glyf and every outline those characters reach) with each read checked, and
// refuses what stb_truetype would read outside the file, assert on or recurse without end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

// The characters the hosts draw text in: printable ASCII.
struct FontGlyphs {
  static constexpr int kFirst = 32;
  static constexpr int kCount = 95;
};

// Empty when stb_truetype may bake the FontGlyphs characters of `font`; else
// what is wrong, naming the table: "cmap: the subtable of format 4 ends past the end of the
// file". TrueType outlines only (an OpenType font with CFF outlines is refused).
std::string FontProblem(std::span<const std::uint8_t> font);

// The bytes of a font asset file, read as every asset file is (ReadAssetFile) and checked
// as above for the characters the hosts draw, or nothing with `problem` saying why.
std::optional<std::string> ReadFont(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
