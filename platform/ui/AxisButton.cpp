/*
 * Turns a look axis for as long as one pointer holds the control: a press records the pointer,
 * each update feeds the axis, and that pointer's release or a disable ends the hold.
 */
#include "platform/ui/AxisButton.h"

#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

void AxisButton::Describe(ClassBuilder<AxisButton>& c) {
  c.Field("axis", &AxisButton::axis)
      .Check([](const std::string& name) {
        return name == "Mouse X" || name == "Mouse Y" ? std::string() : "\"" + name + "\" is not a look axis";
      })
      .Doc("the axis turned: \"Mouse X\" or \"Mouse Y\"");
  c.Field("perSecond", &AxisButton::perSecond).Doc("axis units a second while held");
}

// Pointer events come before the updates, so a press turns the axis in its own frame.
void AxisButton::Update() {
  if (held_) Input::TurnAxisOnScreen(axis, perSecond * Time::DeltaTime());
}

void AxisButton::OnDisable() { held_ = false; }

void AxisButton::OnPointerDown(const PointerEvent& event) {
  // A second pointer is ignored during a hold, so pointer_ keeps naming the first and only its
  // release counts.
  if (held_ || !GroupStateOf(Owner()).interactable) return;
  held_ = true;
  pointer_ = event.pointerId;
}

void AxisButton::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == pointer_) held_ = false;
}

}  // namespace engine
