#pragma once
// The nine pieces a picture with kept borders is drawn in: its corners at their own shape,
// its edges stretched along themselves and its centre both ways, so that rounded corners
// stay round on a button or a card of any shape. Borders are picture pixels, one canvas
// unit each on the screen; where the rectangle is narrower than two of them they shrink
// together, keeping the corners' shape.

#include <array>

#include "platform/math/Vector2.h"
#include "platform/ui/ScreenRect.h"

namespace engine {

struct SlicePiece {
  ScreenRect rect;
  // The part of the picture drawn over it, in fractions of the picture: x from its left,
  // y from its bottom (the screen's way up).
  Vector2 uv_min;
  Vector2 uv_max;
};

// Bottom row first, each row left to right. `units` are screen pixels per canvas unit.
std::array<SlicePiece, 9> NineSlice(const ScreenRect& rect, Vector2 picture_size, float border, Vector2 units);

// Where a screen point inside `rect` falls on the picture, in the same fractions.
Vector2 NineSliceUv(const ScreenRect& rect, Vector2 picture_size, float border, Vector2 units, Vector2 point);

}  // namespace engine
