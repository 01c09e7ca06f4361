#pragma once
// The touch look area: a screen-space UI element that turns a finger or mouse drag on
// it into a per-frame delta in pixels. Only the press has to land on the element: the
// pointer's position is then read each frame wherever it goes, until the release.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector2.h"

namespace game {

class FixedTouchField : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FixedTouchField";
  static void Describe(engine::ClassBuilder<FixedTouchField>& c) {
    c.Field("TouchDist", &FixedTouchField::TouchDist).Doc("drag of this frame, pixels; read by the camera");
    c.Field("PointerOld", &FixedTouchField::PointerOld).Doc("pointer position at the previous frame, pixels");
    c.Field("PointerId", &FixedTouchField::PointerId).Doc("the pointer that pressed the area; negative for the mouse");
    c.Field("Pressed", &FixedTouchField::Pressed).Doc("the area is being pressed");
  }

  engine::Vector2 TouchDist;
  engine::Vector2 PointerOld;
  int PointerId = 0;
  bool Pressed = false;

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void Update() override;
};

}  // namespace game
