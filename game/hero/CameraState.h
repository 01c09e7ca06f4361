/*
 * Pairs the mode enum, with its fixed numbers, with a name table that must match it entry for
 * entry.
 */
#pragma once
// The hero camera's modes.

#include <cstdint>

#include "platform/core/TypeOf.h"

namespace game {

enum class CameraState : std::int32_t { FirstPerson = 0, ThirdPerson = 1, Orbit = 2 };

inline engine::EnumDescription DescribeEnum(CameraState) {
  return {"CameraState", {{"FirstPerson", 0}, {"ThirdPerson", 1}, {"Orbit", 2}}};
}

}  // namespace game
