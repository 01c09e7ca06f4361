/*
 * Counts the pointers holding the button and derives its look on demand from that count, its own
 * flag and the canvas groups above. Enabling registers the button on its target graphic, which
 * asks for the look colour whenever its drawn colour is computed. Click does not read the press
 * count; it depends on interactability alone.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

void Button::Describe(ClassBuilder<Button>& c) {
  c.Field("interactable", &Button::interactable);
  c.Field("targetGraphic", &Button::targetGraphic).Doc("tinted by the look; empty: the graphic on this object");
  c.Field("normalColor", &Button::normalColor);
  c.Field("pressedColor", &Button::pressedColor);
  c.Field("disabledColor", &Button::disabledColor);
  c.Field("onClick", &Button::onClick)
      .Check([](const std::vector<ClickBinding>& bindings) {
        for (std::size_t i = 0; i < bindings.size(); ++i) {
          if (std::string problem = bindings[i].Problem(); !problem.empty()) {
            return "call " + std::to_string(i) + ": " + problem;
          }
        }
        return std::string();
      })
      .Doc("calls made, in order, on each click");
}

bool Button::IsInteractable() const { return interactable && GroupStateOf(Owner()).interactable; }

ButtonLook Button::Look() const {
  if (!IsInteractable()) return ButtonLook::Disabled;
  // Disabled outranks Pressed: a button held while a group above it is switched off looks
  // disabled, yet keeps its count.
  return presses_ > 0 ? ButtonLook::Pressed : ButtonLook::Normal;
}

Color Button::LookColor() const {
  switch (Look()) {
    case ButtonLook::Normal: return normalColor;
    case ButtonLook::Pressed: return pressedColor;
    case ButtonLook::Disabled: return disabledColor;
  }
  return normalColor;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  // A binding may change the list (or destroy this button); run the list as it was.
  const std::vector<ClickBinding> bindings = onClick;
  for (const ClickBinding& binding : bindings) binding.Invoke();
  return true;
}

Graphic* Button::Target() const {
  if (Graphic* graphic = targetGraphic.Get()) return graphic;
  return Owner().GetComponent<Graphic>();
}

void Button::OnEnable() {
  if (Graphic* graphic = Target()) graphic->tinted_by_ = this;
}

void Button::OnDisable() {
  presses_ = 0;
  // Another button sharing the graphic may have registered since, and its tint must survive this
  // one going away.
  if (Graphic* graphic = Target(); graphic != nullptr && graphic->tinted_by_.Get() == this) graphic->tinted_by_ = nullptr;
}

void Button::OnPointerDown(const PointerEvent& /*event*/) { ++presses_; }

void Button::OnPointerUp(const PointerEvent& /*event*/) {
  // A release may follow OnDisable, which zeroed the count; at -1 the next press would reach only
  // 0 and look Normal.
  if (presses_ > 0) --presses_;
}

}  // namespace engine
