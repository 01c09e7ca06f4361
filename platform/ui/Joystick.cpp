/*
 * Turns a press and its drag into a direction and moves the knob to match. Pointer events go
 * through Follow, which measures the offset, to Show, which stores the direction and places the
 * knob. Update only watches the input's movement stick, which overrides the stored direction while
 * it is off centre.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

void Joystick::Describe(ClassBuilder<Joystick>& c) {
  c.Field("handleRange", &Joystick::handleRange).Positive().Doc("fraction of the half size at which an axis reaches 1");
  c.Field("deadZone", &Joystick::deadZone)
      .Check([](const float& v) { return v >= 0 && v < 1 ? "" : "must be at least 0 and below 1"; })
      .Doc("shorter directions read as zero");
  c.Field("handle", &Joystick::handle).Doc("optional knob that follows the direction");
}

Vector2 Joystick::Direction() const {
  // Switched off, the joystick leaves the movement stick out and gives the stored direction, which
  // OnDisable has zeroed.
  if (!IsActiveAndEnabled()) return direction_;
  const Vector2 stick = Input::MoveStick();
  return stick == Vector2{} ? direction_ : Vector2::ClampMagnitude(stick, 1);
}

void Joystick::Update() {
  const Vector2 stick = Input::MoveStick();
  if (stick == shown_stick_) return;
  shown_stick_ = stick;
  PlaceKnob();
}

void Joystick::Hold(Vector2 direction) {
  // Letting the pointer go here makes its later drags and release count for nothing, so they
  // cannot overwrite the direction set.
  held_ = false;
  Show(Vector2::ClampMagnitude(direction, 1));
}

void Joystick::OnDisable() {
  held_ = false;
  Show({});
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  // The first pointer keeps the joystick; a second finger is ignored until it lets go.
  if (held_ || !GroupStateOf(Owner()).interactable) return;
  held_ = true;
  pointer_ = event.pointerId;
  Follow(event.position);
}

void Joystick::OnPointerDrag(const PointerEvent& event) {
  if (held_ && event.pointerId == pointer_) Follow(event.position);
}

void Joystick::OnPointerUp(const PointerEvent& event) {
  if (!held_ || event.pointerId != pointer_) return;
  held_ = false;
  Show({});
}

void Joystick::Follow(Vector2 position) {
  const std::optional<UIPlacement> placement = PlacementOf(Owner());
  if (!placement) return;
  const Vector2 reach = placement->rect.size * (0.5f * handleRange);
  if (reach.x <= 0 || reach.y <= 0) return;
  const Vector2 offset = position - placement->rect.Center();
  // On an element 200 pixels wide with handleRange 0.5 the reach is 50 pixels, so an offset of 25
  // gives 0.5.
  Vector2 direction = Vector2::ClampMagnitude({offset.x / reach.x, offset.y / reach.y}, 1);
  if (direction.Magnitude() < deadZone) direction = {};
  Show(direction);
}

void Joystick::Show(Vector2 direction) {
  direction_ = direction;
  PlaceKnob();
}

void Joystick::PlaceKnob() {
  const Vector2 direction = Direction();
  UIRect* knob = handle.Get();
  if (knob == nullptr) return;
  const std::optional<UIPlacement> placement = PlacementOf(Owner());
  if (!placement || placement->units.x == 0 || placement->units.y == 0) return;
  // The knob's offset is in the units of its parent, the joystick's element.
  const Vector2 half{placement->rect.size.x * 0.5f / placement->units.x, placement->rect.size.y * 0.5f / placement->units.y};
  Transform& transform = knob->GetTransform();
  const Vector3 local = transform.LocalPosition();
  // Here the same 0.5 at 2 pixels per unit gives 0.5 * 50 * 0.5 = 12.5 units, the pointer's 25
  // pixels. The depth is kept.
  transform.SetLocalPosition({direction.x * half.x * handleRange, direction.y * half.y * handleRange, local.z});
}

}  // namespace engine
