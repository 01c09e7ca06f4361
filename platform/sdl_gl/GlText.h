#pragma once
// Text for the desktop UI: the ASCII glyphs of one TrueType font baked once by
// stb_truetype into atlas textures at a few sizes, laid out as quads of the overlay's
// batch. Needs a current GL context.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/FontCheck.h"
#include "platform/sdl_gl/UiBatch.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/Text.h"

namespace engine::desktop {

class GlText {
 public:
  // Throws std::runtime_error when the font cannot be read: a file that is missing or
  // not a TrueType or OpenType font.
  explicit GlText(const std::filesystem::path& font_file);
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  // One paragraph per '\n', wrapped to the rectangle's width and placed in it (pixels,
  // origin bottom-left) as aligned; a quad for each glyph.
  void Add(std::string_view text, float pixel_size, TextAlignment alignment, const ScreenRect& rect, Color color,
           int screen_width, int screen_height, UiBatch& batch);

 private:
  // The glyphs baked at one pixel size; text is drawn from the smallest at least as
  // large as asked, so big titles stay crisp and small labels stay smooth.
  struct Face {
    float size = 0;
    int atlas_size = 0;
    std::vector<unsigned char> glyphs;  // stbtt_bakedchar records, kept opaque here
    std::uint32_t texture = 0;
  };
  static constexpr float kBakedSizes[] = {16, 32, 64, 128};  // pixels
  static constexpr int kFirstGlyph = FontGlyphs::kFirst;
  static constexpr int kGlyphCount = FontGlyphs::kCount;

  void Release();
  const Face& FaceFor(float pixel_size) const;
  static float LineWidth(const Face& face, std::string_view line);
  // The paragraph in lines no wider than `width` (the face's pixels), broken at spaces.
  static void Wrap(const Face& face, std::string_view paragraph, float width, std::vector<std::string_view>& lines);

  std::vector<Face> faces_;
  std::vector<std::string_view> lines_;  // Add's own, kept between calls
};

}  // namespace engine::desktop
