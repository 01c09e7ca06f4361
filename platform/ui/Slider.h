#pragma once
// A bar showing a value from 0 to 1, left to right. The fill's rectangle stretches from
// the left edge to the value and the handle sits at the value, both following it after
// every frame's updates. When interactable, pressing and dragging sets the value from
// the pointer's place along the slider.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/ui/UIRect.h"

namespace engine {

class Slider : public Component {
 public:
  static constexpr const char* kTypeName = "Slider";
  static void Describe(ClassBuilder<Slider>& c);

  float value = 0;  // 0..1
  bool interactable = true;
  Ref<UIRect> fillRect;    // optional
  Ref<UIRect> handleRect;  // optional

  // Clamped to 0..1; the fill and handle follow at once.
  void SetValue(float new_value);
  bool IsInteractable() const;

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;

 private:
  void Show();
  void SetFromPointer(const PointerEvent& event);
};

}  // namespace engine
