// Font files: a font of any bytes is refused with a reason naming its table, or
// stb_truetype bakes the characters the hosts draw, at the hosts' sizes, without reading
// outside it. stb_truetype is compiled into this target, so that the sanitizers see every
// read it makes (the system's library is not instrumented).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"

// The system's library keeps its assertions, which would end the game; so do these.
#define STBTT_assert(x) ((x) ? (void)0 : fuzz::Fail("stb_truetype asserts " #x))
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#include "platform/render/FontCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::FontGlyphs;
  const std::string problem = engine::FontProblem(std::span(data, size));
  if (!problem.empty()) {
    if (problem.find(": ") == std::string::npos) fuzz::Fail("a refused font names no table: " + problem);
    return 0;
  }
  // The sizes and atlases of the desktop host's text.
  for (const float pixels : {16.0f, 32.0f, 64.0f, 128.0f}) {
    const int side = static_cast<int>(pixels) * 16;
    std::vector<unsigned char> atlas(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    std::vector<stbtt_bakedchar> glyphs(FontGlyphs::kCount);
    stbtt_BakeFontBitmap(data, 0, pixels, atlas.data(), side, side, FontGlyphs::kFirst, FontGlyphs::kCount,
                         glyphs.data());
  }
  return 0;
}
