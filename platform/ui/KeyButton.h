#pragma once
// An on-screen control that holds a key or a virtual button down while its element is
// pressed: the phone layout's jump button holds "Jump". The hold lands as input does,
// in the next frame that runs a physics step (Input::HoldOnScreen). It ignores presses
// while a canvas group above it is not interactable, and lets go when switched off.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace engine {

class KeyButton : public Component {
 public:
  static constexpr const char* kTypeName = "KeyButton";
  static void Describe(ClassBuilder<KeyButton>& c);

  std::string key;  // a key name ("left shift") or a virtual button ("Jump")

  bool IsHeld() const { return held_; }

  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void Release();
  std::string held_key_;  // the key held, should `key` change meanwhile
  int pointer_ = 0;
  bool held_ = false;
};

}  // namespace engine
