/*
 * Bakes one font at each size into its own atlas texture, then turns strings into glyph quads for
 * the overlay's batch. Add picks a face, has Wrap cut each paragraph into lines that are views of
 * the caller's text, measures each with LineWidth and places it. Wrapping and measuring work in
 * the face's baked pixels and placing in screen pixels; the ratio of the two sizes converts
 * between them.
 */
#include "platform/sdl_gl/GlText.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_truetype.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/render/FontCheck.h"

namespace engine::desktop {
namespace {

// The constructor sizes these bytes in whole records, so indices from 0 to kGlyphCount - 1 may be
// read.
const stbtt_bakedchar* Baked(const std::vector<unsigned char>& glyphs) {
  return reinterpret_cast<const stbtt_bakedchar*>(glyphs.data());
}

}  // namespace

GlText::GlText(const std::filesystem::path& font_file) {
  std::string problem;
  const std::optional<std::string> bytes = ReadFont(font_file, problem);
  if (!bytes) throw std::runtime_error("cannot read the font " + font_file.string() + ": " + problem);
  const auto* font = reinterpret_cast<const unsigned char*>(bytes->data());
  try {
    for (const float size : kBakedSizes) {
      Face& face = faces_.emplace_back();
      face.size = size;
      // Room for the printable ASCII glyphs at this size.
      face.atlas_size = static_cast<int>(size) * 16;
      // One byte a texel: size 16 gives a side of 256, size 128 a side of 2048.
      const auto side = static_cast<std::size_t>(face.atlas_size);
      std::vector<unsigned char> atlas(side * side);
      face.glyphs.resize(sizeof(stbtt_bakedchar) * kGlyphCount);
      // stb returns zero or less when some glyphs found no room, so a partly filled atlas counts
      // as a failure too.
      if (stbtt_BakeFontBitmap(font, 0, size, atlas.data(), face.atlas_size, face.atlas_size, kFirstGlyph,
                               kGlyphCount, reinterpret_cast<stbtt_bakedchar*>(face.glyphs.data())) <= 0) {
        throw std::runtime_error("the font " + font_file.string() + " does not fit its atlas");
      }
      glGenTextures(1, &face.texture);
      glBindTexture(GL_TEXTURE_2D, face.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.atlas_size, face.atlas_size, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // Read as white with the coverage as alpha, text draws as any tinted picture does.
      const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the textures made so
    // far are deleted here.
    Release();
    throw;
  }
}

GlText::~GlText() { Release(); }

void GlText::Release() {
  // GL ignores the names of textures never made (0).
  for (const Face& face : faces_) glDeleteTextures(1, &face.texture);
  faces_.clear();
}

// Relies on kBakedSizes rising. A size of 20 takes the 32 face and shrinks it by 0.625; 200 is
// past them all and stretches the 128 face.
const GlText::Face& GlText::FaceFor(float pixel_size) const {
  for (const Face& face : faces_) {
    if (face.size >= pixel_size) return face;
  }
  return faces_.back();
}

// Sums the advances without kerning. Bytes outside the baked range add nothing, just as Add skips
// them, so the measured width matches what is drawn.
float GlText::LineWidth(const Face& face, std::string_view line) {
  float width = 0;
  for (const char c : line) {
    const int glyph = static_cast<unsigned char>(c) - kFirstGlyph;
    if (glyph >= 0 && glyph < kGlyphCount) width += Baked(face.glyphs)[glyph].xadvance;
  }
  return width;
}

// Greedy: each word is tried on the current line, which is closed at `line_end` once the word
// would overflow. With room for five equal letters, "aa bb cc" gives "aa bb", then "cc". An empty
// paragraph gives one empty line, so blank lines keep their height.
void GlText::Wrap(const Face& face, std::string_view paragraph, float width, std::vector<std::string_view>& lines) {
  std::size_t line_start = 0;
  std::size_t line_end = 0;  // after the last word that fits
  for (std::size_t word_end = 0; word_end < paragraph.size();) {
    const std::size_t space = paragraph.find(' ', word_end + 1);
    const std::size_t next = space == std::string_view::npos ? paragraph.size() : space;
    // A word wider than the line stands alone rather than vanishing.
    if (line_end > line_start && LineWidth(face, paragraph.substr(line_start, next - line_start)) > width) {
      lines.push_back(paragraph.substr(line_start, line_end - line_start));
      // Steps over the space the line broke at, so the next line does not start with it.
      line_start = line_end + 1;
    }
    line_end = next;
    word_end = next;
  }
  lines.push_back(paragraph.substr(line_start, line_end > line_start ? line_end - line_start : 0));
}

void GlText::Add(std::string_view text, float pixel_size, TextAlignment alignment, const ScreenRect& rect,
                 Color color, int screen_width, int screen_height, UiBatch& batch) {
  const Face& face = FaceFor(pixel_size);
  const float scale = pixel_size / face.size;
  const auto column = static_cast<int>(alignment) % 3;  // left, centre, right
  const auto row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  // The views point into `text`, so they are good only during this call.
  lines_.clear();
  for (std::size_t start = 0;;) {
    // A text ending in '\n' goes round once more with an empty paragraph, which adds a blank line
    // at its end.
    const std::size_t end = text.find('\n', start);
    Wrap(face, text.substr(start, end == std::string_view::npos ? end : end - start), rect.size.x / scale, lines_);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float line_height = pixel_size * 1.2f;
  const float block = line_height * static_cast<float>(lines_.size());
  // A block taller than the rectangle is not cut here: upper text spills out below, lower text
  // above, middle text both ways.
  const float top = row == 0 ? rect.Max().y : row == 1 ? rect.Center().y + block / 2 : rect.min.y + block;

  const float w = static_cast<float>(screen_width);
  const float h = static_cast<float>(screen_height);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const float width = LineWidth(face, lines_[i]) * scale;
    float x = column == 0 ? rect.min.x : column == 1 ? rect.Center().x - width / 2 : rect.Max().x - width;
    // stb's baseline runs downwards; the engine's screen runs up.
    const float baseline = top - line_height * static_cast<float>(i) - pixel_size * 0.95f;
    // The pen runs in baked pixels from 0, because stb rounds each quad to whole pixels of the
    // atlas; the scale and the line's place are applied afterwards.
    float pen = 0;
    float pen_y = 0;
    for (const char c : lines_[i]) {
      const int glyph = static_cast<unsigned char>(c) - kFirstGlyph;
      if (glyph < 0 || glyph >= kGlyphCount) continue;
      stbtt_aligned_quad q;
      stbtt_GetBakedQuad(Baked(face.glyphs), face.atlas_size, face.atlas_size, glyph, &pen, &pen_y, &q, 1);
      const float x0 = (x + q.x0 * scale) / w * 2 - 1;
      const float x1 = (x + q.x1 * scale) / w * 2 - 1;
      // stb's y0 is the glyph's top edge, negative above the baseline, so subtracting it moves up
      // the screen and t0 stays with the top corner.
      const float y0 = (baseline - q.y0 * scale) / h * 2 - 1;
      const float y1 = (baseline - q.y1 * scale) / h * 2 - 1;
      batch.Add({x0, y0}, {x1, y1}, {q.s0, q.t0}, {q.s1, q.t1}, color, UiFill::Textured, face.texture);
    }
  }
}

}  // namespace engine::desktop
