#pragma once
// The Euler component a designer names by text ("x", "y" or "z") as the target of a
// rotate-to tween. Any other name gives the tween no target, so it ends at once.

#include <string>
#include <string_view>

#include "platform/tween/Tween.h"

namespace game {

inline engine::Tween& SetEulerAxis(engine::Tween& tween, std::string_view axis, float degrees) {
  if (axis == "x") return tween.X(degrees);
  if (axis == "y") return tween.Y(degrees);
  if (axis == "z") return tween.Z(degrees);
  return tween;
}

// A field check: empty, or the name of an Euler component.
inline std::string EulerAxisProblem(const std::string& axis) {
  return axis.empty() || axis == "x" || axis == "y" || axis == "z" ? "" : "must be \"x\", \"y\", \"z\" or empty";
}

}  // namespace game
