/*
 * Turns the first pointer to press an on-screen element into a held key, and lets that key go when
 * the same pointer lifts or the component is disabled.
 */
#include "platform/ui/KeyButton.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/input/KeyNames.h"

namespace engine {

void KeyButton::Describe(ClassBuilder<KeyButton>& c) {
  c.Field("key", &KeyButton::key)
      .Check([](const std::string& name) {
        return FindKeyOrButton(name) ? std::string() : "\"" + name + "\" is not a key or a virtual button";
      })
      .Doc("a key name (\"left shift\") or a virtual button (\"Jump\")");
}

void KeyButton::OnDisable() { Release(); }

void KeyButton::OnPointerDown(const PointerEvent& event) {
  // While held, a second pointer is ignored, so pointer_ keeps naming the one whose release
  // counts.
  if (held_ || !GroupStateOf(Owner()).interactable) return;
  held_ = true;
  held_key_ = key;
  pointer_ = event.pointerId;
  Input::HoldOnScreen(held_key_);
}

void KeyButton::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == pointer_) Release();
}

void KeyButton::Release() {
  // Disabling may come with nothing held, and a pointer may lift after disabling already let go.
  if (!held_) return;
  held_ = false;
  Input::ReleaseOnScreen(held_key_);
}

}  // namespace engine
