#pragma once
// A pressable UI element. A press and a release on the same button click it; when it
// is interactable (its own flag and every canvas group above it allow it) the click
// runs its bindings in order. Its look follows its state: the target graphic is tinted
// with the colour of the state it is in.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Color.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ButtonLook { Normal, Pressed, Disabled };

class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";
  static void Describe(ClassBuilder<Button>& c);

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the button's own object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<ClickBinding> onClick;

  bool IsInteractable() const;
  ButtonLook Look() const;
  Color LookColor() const;
  // Runs the bindings if the button is interactable; returns whether it was.
  bool Click();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  Graphic* Target() const;
  int presses_ = 0;  // pointers holding the button down
};

}  // namespace engine
