#pragma once
// Text for the desktop UI: the ASCII glyphs of one TrueType font baked once by
// stb_truetype into atlas textures at a few sizes, drawn as textured quads. Needs a
// current GL context.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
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
  // origin bottom-left) as aligned.
  void Draw(std::string_view text, float pixel_size, TextAlignment alignment, const ScreenRect& rect, Color color,
            int screen_width, int screen_height);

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
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;

  void Release();
  const Face& FaceFor(float pixel_size) const;
  static float LineWidth(const Face& face, std::string_view line);
  // The paragraph in lines no wider than `width` (the face's pixels), broken at spaces.
  static void Wrap(const Face& face, std::string_view paragraph, float width, std::vector<std::string_view>& lines);

  std::vector<Face> faces_;
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0;
  int color_location_ = -1;
  // Draw's own, kept between draws.
  std::vector<std::string_view> lines_;
  std::vector<float> vertices_;
};

}  // namespace engine::desktop
