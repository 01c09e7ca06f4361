#pragma once
// The selected weapon. Cycling wraps after the last one back to None.

#include <cstdint>

#include "platform/core/TypeOf.h"

namespace game {

enum class WeaponState : std::int32_t { None = 0, Sword = 1, Bow = 2, Rifle = 3, Pistol = 4 };

inline constexpr int kWeaponStateCount = 5;

inline engine::EnumDescription DescribeEnum(WeaponState) {
  return {"WeaponState", {{"None", 0}, {"Sword", 1}, {"Bow", 2}, {"Rifle", 3}, {"Pistol", 4}}};
}

}  // namespace game
