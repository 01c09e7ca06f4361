/*
 * Converts the mouse position to a world point on each call and keeps the object's offset from it
 * between press and release.
 */
#include "game/activities/PointerDrag.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"

namespace game {

std::optional<engine::Vector3> PointerDrag::PointerWorldPoint() const {
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return std::nullopt;
  const engine::Vector2 pointer = engine::Input::MousePosition();
  return camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
}

bool PointerDrag::Grab(const engine::Transform& object) {
  const std::optional<engine::Vector3> pointer = PointerWorldPoint();
  if (!pointer) return false;
  // Keeps the object from jumping to the pointer: grabbed at x 2.5 while standing at 3, it holds
  // 0.5, and a pointer at 4 puts it at 4.5.
  offset = object.Position() - *pointer;
  engine::Input::SetCursorVisible(false);
  return true;
}

void PointerDrag::Release() { engine::Input::SetCursorVisible(true); }

std::optional<engine::Vector3> PointerDrag::Target() const {
  const std::optional<engine::Vector3> pointer = PointerWorldPoint();
  if (!pointer) return std::nullopt;
  return *pointer + offset;
}

}  // namespace game
