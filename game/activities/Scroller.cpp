/*
 * Drags through the shared grab offset but takes only x from the result, logging presses, accepted
 * moves and releases.
 */
#include "game/activities/Scroller.h"

#include "platform/core/Log.h"

namespace game {

void Scroller::OnPointerDown(const engine::PointerEvent& /*event*/) {
  if (!Grab(GetTransform())) return;
  engine::Log::Info("tpuchDown");
  ActionDownEvent.Raise();
}

void Scroller::OnPointerDrag(const engine::PointerEvent& /*event*/) {
  const std::optional<engine::Vector3> target = Target();
  if (!target) return;
  const float x = target->x;
  if (kMinX <= x && x <= kMaxX) {
    engine::Log::Info("movig");
    // The y is read back from the transform, so vertical pointer movement has no effect.
    GetTransform().SetPosition({x, GetTransform().Position().y, 0});
  }
  // Also raised when x was out of range and the strip stayed put.
  ActionMoveEvent.Raise();
}

void Scroller::OnPointerUp(const engine::PointerEvent& /*event*/) {
  engine::Log::Info("tpuch Up");
  Release();
  ActionUpEvent.Raise();
}

}  // namespace game
