#pragma once
// The press, drag and release protocol the drag activities share. The pointer is the
// mouse (a phone's first touch moves it); its world point is its screen position at
// depth screenPoint.z, never assigned and so 0, through the main camera. Only an
// orthographic camera makes x and y independent of that depth, so activity boards view
// their play field through one. Each handler ends by raising its notification; a handler
// that finds no main camera stops before it.

#include <optional>

#include "platform/core/TypeOf.h"
#include "platform/core/Signal.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace game {

class PointerDrag {
 public:
  engine::Signal<> ActionDownEvent;
  engine::Signal<> ActionMoveEvent;
  engine::Signal<> ActionUpEvent;

 protected:
  template <class T>
  static void DescribeDrag(engine::ClassBuilder<T>& c) {
    c.Field("screenPoint", &PointerDrag::screenPoint).RunTime().Doc("depth reference of the pointer conversion; only z, 0, is read");
    c.Field("offset", &PointerDrag::offset).RunTime().Doc("object minus pointer world point at the press, metres");
  }

  // The pointer's world point; none without a main camera.
  std::optional<engine::Vector3> PointerWorldPoint() const;
  // Press: the offset of `object` from the pointer, and the cursor hidden. False, with
  // nothing done, without a main camera.
  bool Grab(const engine::Transform& object);
  // Drag: pointer world point + offset.
  std::optional<engine::Vector3> Target() const;
  // Release: the cursor shown again.
  static void Release();

  engine::Vector3 screenPoint;
  engine::Vector3 offset;
};

}  // namespace game
