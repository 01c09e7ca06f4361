/*
 * Gathers quads into one vertex array and extends the last run while shader and texture stay the
 * same. Without a Clear between frames, the earlier quads would stay in the batch.
 */
#include "platform/sdl_gl/UiBatch.h"

namespace engine::desktop {

UiShader ShaderFor(UiFill fill) {
  switch (fill) {
    case UiFill::Disc: case UiFill::Ring: return UiShader::Shape;
    case UiFill::Textured: return UiShader::Textured;
    case UiFill::Plain: break;
  }
  return UiShader::Plain;
}

void UiBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void UiBatch::Add(Vector2 a, Vector2 b, Vector2 uv_a, Vector2 uv_b, Color color, UiFill fill,
                  std::uint32_t texture) {
  const UiShader shader = ShaderFor(fill);
  // Untextured fills record texture 0, so a texture passed with them cannot split a run.
  const std::uint32_t bound = shader == UiShader::Textured ? texture : 0;
  // Only the last run may grow, which keeps the drawing order: plain, textured, plain makes three
  // runs.
  if (runs_.empty() || runs_.back().shader != shader || runs_.back().texture != bound) {
    runs_.push_back({shader, bound, vertices_.size(), 0});
  }
  const UiVertex corners[4] = {{a.x, a.y, uv_a.x, uv_a.y, color, fill},
                               {b.x, a.y, uv_b.x, uv_a.y, color, fill},
                               {b.x, b.y, uv_b.x, uv_b.y, color, fill},
                               {a.x, b.y, uv_a.x, uv_b.y, color, fill}};
  for (const int corner : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[corner]);
  runs_.back().count += 6;
}

}  // namespace engine::desktop
