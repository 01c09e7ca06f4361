#pragma once
// An on-screen control that turns a look axis while it is pressed: the phone layout's
// dive and rise buttons tilt the camera down and up, as a mouse moved up or down would.
// Each frame it is held turns the axis by `perSecond` × the frame's scaled time, so the
// turn does not depend on the frame rate and stops while the game is frozen. It ignores
// presses while a canvas group above it is not interactable, and lets go when switched
// off.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace engine {

class AxisButton : public Component {
 public:
  static constexpr const char* kTypeName = "AxisButton";
  static void Describe(ClassBuilder<AxisButton>& c);

  std::string axis = "Mouse Y";  // "Mouse X" or "Mouse Y"
  float perSecond = 0;

  bool IsHeld() const { return held_; }

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  int pointer_ = 0;
  bool held_ = false;
};

}  // namespace engine
