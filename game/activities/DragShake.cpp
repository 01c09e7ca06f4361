/*
 * Moves the object by the grab offset that PointerDrag records at the press, testing x and y
 * together: leaving the range on one axis holds both.
 */
#include "game/activities/DragShake.h"


namespace game {

void DragShake::OnPointerDown(const engine::PointerEvent& /*event*/) {
  if (!Grab(GetTransform())) return;
  ActionDownEvent.Raise();
}

void DragShake::OnPointerDrag(const engine::PointerEvent& /*event*/) {
  const std::optional<engine::Vector3> target = Target();
  if (!target) return;
  const double x = target->x;
  const double y = target->y;
  if (kMinX < x && x < kMaxX && kMinY < y && y < kMaxY) GetTransform().SetPosition(*target);
  // Raised for a refused position too, so listeners hear of drags that moved nothing.
  ActionMoveEvent.Raise();
}

void DragShake::OnPointerUp(const engine::PointerEvent& /*event*/) {
  Release();
  ActionUpEvent.Raise();
}

}  // namespace game
