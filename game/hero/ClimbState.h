#pragma once
// What the character is doing while it climbs; None when nothing is climbed.

#include <cstdint>

#include "platform/core/TypeOf.h"

namespace game {

enum class ClimbState : std::int32_t { Climb = 0, Top = 1, Corner = 2, Wall = 3, Area = 4, Edge = 5, None = 6 };

inline engine::EnumDescription DescribeEnum(ClimbState) {
  return {"ClimbState",
          {{"Climb", 0}, {"Top", 1}, {"Corner", 2}, {"Wall", 3}, {"Area", 4}, {"Edge", 5}, {"None", 6}}};
}

}  // namespace game
