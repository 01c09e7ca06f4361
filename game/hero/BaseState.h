#pragma once
// The character's top-level state; each runs its own handler every physics step.

#include <cstdint>

#include "platform/core/TypeOf.h"

namespace game {

enum class BaseState : std::int32_t { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };

inline engine::EnumDescription DescribeEnum(BaseState) {
  return {"BaseState",
          {{"Base", 0}, {"Climb", 1}, {"Swim", 2}, {"Fly", 3}, {"Combat", 4}, {"PhysX", 5}}};
}

}  // namespace game
