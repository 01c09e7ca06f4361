#pragma once
// The overlay's quads for one frame (UI panels, pictures, glyphs, the ads, the touch
// marker, the fade) in drawing order, gathered into one vertex array and split into
// runs that draw with one shader and one texture: a new run starts only where either
// must change. Each kind of fill has a shader of its own because software drivers run
// every branch of a shader for every pixel: one shader for all would make each plain
// panel pay for a texture read and the shapes' edges. Pure, so it is tested without a
// display; the renderer uploads and draws it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine::desktop {

// How a quad's pixels are made.
enum class UiFill : std::int32_t {
  Plain,     // the colour
  Disc,      // the colour in a disc filling the quad
  Ring,      // a ring around a faint disc, filling the quad
  Textured,  // the colour times the texture (glyph atlases read as white with coverage)
};

// The overlay's shaders: Disc and Ring share one, which reads the fill from each vertex.
enum class UiShader { Plain, Shape, Textured };
inline constexpr std::size_t kUiShaderCount = 3;

UiShader ShaderFor(UiFill fill);

struct UiVertex {
  float x = 0, y = 0;  // clip space
  float u = 0, v = 0;  // the texture's coordinates; for a shape, the quad's own, 0 to 1
  Color color;
  UiFill fill = UiFill::Plain;
};

// Vertices [first, first + count) drawn with one shader and one texture (0: none).
struct UiRun {
  UiShader shader = UiShader::Plain;
  std::uint32_t texture = 0;
  std::size_t first = 0;
  std::size_t count = 0;
};

class UiBatch {
 public:
  // Keeps the storage, so a frame allocates nothing once an earlier one was as large.
  void Clear();
  // The axis-aligned quad with corners `a` and `b` (clip space) and the texture
  // coordinates `uv_a` at a and `uv_b` at b, as two triangles. A textured quad needs
  // its texture; other fills ignore it.
  void Add(Vector2 a, Vector2 b, Vector2 uv_a, Vector2 uv_b, Color color, UiFill fill, std::uint32_t texture = 0);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiRun>& Runs() const { return runs_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<UiRun> runs_;
};

}  // namespace engine::desktop
