#pragma once
// Text for the desktop UI: the ASCII glyphs of one TrueType font baked once by
// stb_truetype into an atlas texture, drawn as textured quads. Needs a current GL context.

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
  // Throws std::runtime_error when the font cannot be read.
  explicit GlText(const std::filesystem::path& font_file);
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  // One paragraph per '\n', wrapped to the rectangle's width and placed in it (pixels,
  // origin bottom-left) as aligned.
  void Draw(std::string_view text, float pixel_size, TextAlignment alignment, const ScreenRect& rect, Color color,
            int screen_width, int screen_height);

 private:
  static constexpr int kAtlasSize = 512;
  static constexpr float kBakedSize = 32;  // pixels; other sizes scale the quads
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;

  float LineWidth(std::string_view line) const;
  // The paragraph in lines no wider than `width` (baked pixels), broken at spaces.
  void Wrap(std::string_view paragraph, float width, std::vector<std::string_view>& lines) const;

  std::vector<unsigned char> glyphs_;  // stbtt_bakedchar records, kept opaque here
  std::uint32_t texture_ = 0, program_ = 0, vao_ = 0, vbo_ = 0;
};

}  // namespace engine::desktop
