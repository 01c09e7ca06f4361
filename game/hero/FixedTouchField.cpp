#include "game/hero/FixedTouchField.h"

#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"

namespace game {

void FixedTouchField::OnPointerDown(const engine::PointerEvent& event) {
  Pressed = true;
  PointerId = event.pointerId;
  PointerOld = event.position;
}

void FixedTouchField::OnPointerUp(const engine::PointerEvent& /*event*/) { Pressed = false; }

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = {};
    return;
  }
  // The id is used as an index into this frame's touches; when that list is shorter the
  // pointer is taken to be the mouse.
  engine::Vector2 position;
  if (PointerId >= 0 && PointerId < engine::Input::TouchCount()) {
    position = engine::Input::GetTouch(PointerId).position;
  } else {
    position = engine::Input::MousePosition();
  }
  TouchDist = position - PointerOld;
  PointerOld = position;
}

}  // namespace game
