#pragma once
// An axis-aligned rectangle on the screen, in pixels, origin at the bottom-left corner.

#include "platform/math/Vector2.h"

namespace engine {

struct ScreenRect {
  Vector2 min;
  Vector2 size;

  Vector2 Max() const { return min + size; }
  Vector2 Center() const { return min + size * 0.5f; }
  // Edges included, so that neighbouring rectangles leave no gap between them.
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

}  // namespace engine
