#pragma once
// Rules the UI's scene fields must keep (ClassBuilder's Check): the reason a value
// breaks one, or "".

#include <cmath>
#include <string>

#include "platform/math/Vector2.h"

namespace engine::ui_rules {

inline std::string Fraction(const float& value) { return value >= 0 && value <= 1 ? "" : "must lie within 0..1"; }

inline std::string Finite(const Vector2& value) {
  return std::isfinite(value.x) && std::isfinite(value.y) ? "" : "must be finite";
}

}  // namespace engine::ui_rules
