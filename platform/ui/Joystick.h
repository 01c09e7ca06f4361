#pragma once
// The on-screen joystick: a press inside its element and the drag that follows give a
// direction, the pointer's offset from the element's centre over its half size (times
// `handleRange`), kept inside the unit circle so each axis lies in -1..1. Offsets
// shorter than `deadZone` read as zero. Letting go returns it to zero. The handle, if
// given, follows the direction. It ignores presses while a canvas group above it is
// not interactable. While the input's movement stick (the keyboard's movement keys, a
// controller's stick) is off centre, the joystick shows that instead.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIRect.h"

namespace engine {

class Joystick : public Component {
 public:
  static constexpr const char* kTypeName = "Joystick";
  static void Describe(ClassBuilder<Joystick>& c);

  float handleRange = 1;  // fraction of the half size at which an axis reaches 1; above 0
  float deadZone = 0;     // 0..1, in direction units
  Ref<UIRect> handle;     // optional knob, moved within the element

  // x horizontal, y vertical, each -1..1.
  Vector2 Direction() const;
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // Sets the direction as a drag would, until the next press, release or hold.
  void Hold(Vector2 direction);

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void Follow(Vector2 position);
  void Show(Vector2 direction);
  void PlaceKnob();
  Vector2 direction_;
  Vector2 shown_stick_;  // the movement stick as the knob last showed it
  int pointer_ = 0;
  bool held_ = false;
};

}  // namespace engine
