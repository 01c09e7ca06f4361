#pragma once
// What the controller needs of each weapon, indexed by WeaponState: its two models, the
// animator boolean that says it is drawn, and how long the hand takes to swap the models
// when drawing and when putting the weapon away.

#include "game/hero/WeaponState.h"
#include "game/hero/Weapons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

struct WeaponSlot {
  engine::Ref<engine::GameObject> Weapons::*hand;
  engine::Ref<engine::GameObject> Weapons::*holster;
  const char* flag;
  float drawDelay;
  float putAwayDelay;

  // The slot of a selected weapon; none for None or a value outside the enumeration.
  static const WeaponSlot* Of(WeaponState weapon);
};

inline constexpr WeaponSlot kWeaponSlots[kWeaponStateCount] = {
    {nullptr, nullptr, "", 0, 0},
    {&Weapons::sword_Hand, &Weapons::sword_Holster, "Sword", 0.3f, 0.3f},
    {&Weapons::bow_Hand, &Weapons::bow_Holster, "Bow", 0.3f, 0.6f},
    {&Weapons::rifle_Hand, &Weapons::rifle_Holster, "Rifle", 0.3f, 0.9f},
    {&Weapons::pistol_Hand, &Weapons::pistol_Holster, "Pistol", 0.2f, 0.6f},
};

inline const WeaponSlot* WeaponSlot::Of(WeaponState weapon) {
  const int index = static_cast<int>(weapon);
  if (index <= static_cast<int>(WeaponState::None) || index >= kWeaponStateCount) return nullptr;
  return &kWeaponSlots[index];
}

}  // namespace game
