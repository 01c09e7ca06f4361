/*
 * Cuts a rectangle and its picture into a three by three grid that keeps the border's shape.
 * Measure finds the border's width on the screen and in the picture, NineSlice pairs the two grids
 * cell by cell, and NineSliceUv searches those same cells, so a looked-up point agrees with what
 * is drawn.
 */
#include "platform/ui/NineSlice.h"

#include <algorithm>

namespace engine {
namespace {

// The borders on the screen and in the picture: (left and right, bottom and top).
struct Borders {
  Vector2 screen;
  Vector2 uv;
};

Borders Measure(const ScreenRect& rect, Vector2 picture_size, float border, Vector2 units) {
  const Vector2 wanted{border * units.x, border * units.y};
  // One factor serves both axes, or corners would distort. A border of 20 at 2 pixels per unit
  // wants 40; a rectangle 60 wide gives 60 / 80 = 0.75, so each side gets 30 and the middle none.
  float fit = 1;
  if (wanted.x > 0) fit = std::min(fit, rect.size.x / (2 * wanted.x));
  if (wanted.y > 0) fit = std::min(fit, rect.size.y / (2 * wanted.y));
  fit = std::max(fit, 0.0f);
  // At most half the picture goes to each side, so the inner cuts never cross.
  const Vector2 uv{picture_size.x > 0 ? std::min(0.5f, border / picture_size.x) : 0,
                   picture_size.y > 0 ? std::min(0.5f, border / picture_size.y) : 0};
  return {wanted * fit, uv};
}

}  // namespace

std::array<SlicePiece, 9> NineSlice(const ScreenRect& rect, Vector2 picture_size, float border, Vector2 units) {
  const Borders b = Measure(rect, picture_size, border, units);
  const float xs[4] = {rect.min.x, rect.min.x + b.screen.x, rect.Max().x - b.screen.x, rect.Max().x};
  const float ys[4] = {rect.min.y, rect.min.y + b.screen.y, rect.Max().y - b.screen.y, rect.Max().y};
  const float us[4] = {0, b.uv.x, 1 - b.uv.x, 1};
  const float vs[4] = {0, b.uv.y, 1 - b.uv.y, 1};
  std::array<SlicePiece, 9> pieces{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      pieces[static_cast<std::size_t>(row * 3 + column)] = {
          {{xs[column], ys[row]}, {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}},
          {us[column], vs[row]},
          {us[column + 1], vs[row + 1]}};
    }
  }
  return pieces;
}

Vector2 NineSliceUv(const ScreenRect& rect, Vector2 picture_size, float border, Vector2 units, Vector2 point) {
  for (const SlicePiece& piece : NineSlice(rect, picture_size, border, units)) {
    // Edges count as inside, so a point on a shared edge belongs to the earlier piece.
    if (!piece.rect.Contains(point)) continue;
    const float fx = piece.rect.size.x > 0 ? (point.x - piece.rect.min.x) / piece.rect.size.x : 0;
    const float fy = piece.rect.size.y > 0 ? (point.y - piece.rect.min.y) / piece.rect.size.y : 0;
    return {piece.uv_min.x + (piece.uv_max.x - piece.uv_min.x) * fx,
            piece.uv_min.y + (piece.uv_max.y - piece.uv_min.y) * fy};
  }
  // A point in no piece is mapped as if the picture were simply stretched.
  return {rect.size.x > 0 ? (point.x - rect.min.x) / rect.size.x : 0,
          rect.size.y > 0 ? (point.y - rect.min.y) / rect.size.y : 0};
}

}  // namespace engine
