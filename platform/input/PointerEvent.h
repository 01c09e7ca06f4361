#pragma once
// What a component's pointer callbacks learn of the pointer: which one it is, where it
// is on the screen and how far it moved, and for a press on a collider the world point
// that was hit. Screen positions are pixels with the origin at the bottom-left corner.

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int pointerId = kMousePointerId;  // the mouse, or a touch's own id
  Vector2 position;                 // now
  Vector2 delta;                    // since this pointer's previous event
  Vector2 pressPosition;            // where the press began
  bool onCollider = false;          // pressed over a collider rather than a UI element
  Vector3 worldPosition;            // on a collider: the point the press hit
};

}  // namespace engine
