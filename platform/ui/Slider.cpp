/*
 * Keeps a slider's value within 0 to 1, mirrors it in the anchors of the fill and handle, and sets
 * it from the pointer while interactable.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FieldRules.h"

namespace engine {

void Slider::Describe(ClassBuilder<Slider>& c) {
  c.Field("value", &Slider::value).Check(ui_rules::Fraction);
  c.Field("interactable", &Slider::interactable);
  c.Field("fillRect", &Slider::fillRect).Doc("stretched from the left edge to the value");
  c.Field("handleRect", &Slider::handleRect).Doc("placed at the value");
}

void Slider::SetValue(float new_value) {
  value = Mathf::Clamp01(new_value);
  Show();
}

bool Slider::IsInteractable() const { return interactable && GroupStateOf(Owner()).interactable; }

void Slider::Awake() { SetValue(value); }

// Repeated each frame so that a value written straight to the field is clamped and shown too.
void Slider::LateUpdate() { SetValue(value); }

void Slider::Show() {
  if (UIRect* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = value;
  }
  // Equal left and right anchors pin the handle to a point instead of stretching it.
  if (UIRect* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = value;
}

void Slider::OnPointerDown(const PointerEvent& event) { SetFromPointer(event); }

void Slider::OnPointerDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::SetFromPointer(const PointerEvent& event) {
  if (!IsInteractable()) return;
  const std::optional<UIPlacement> placement = PlacementOf(Owner());
  // A slider without width has no place to measure along, and the division below would be by zero.
  if (!placement || placement->rect.size.x <= 0) return;
  // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25; one at 350 gives
  // 1.25, which SetValue clamps to 1.
  SetValue((event.position.x - placement->rect.min.x) / placement->rect.size.x);
}

}  // namespace engine
