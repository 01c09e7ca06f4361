/*
 * Works out afresh each frame which weapon buttons are visible, from the hero's base state,
 * selected weapon and holsters, and keeps nothing between frames. Without a hero both conditions
 * are false, so the buttons are hidden, not left as they were.
 */
#include "game/hero/CombatControls.h"

#include <algorithm>
#include <span>

#include "game/hero/WeaponSlot.h"

namespace game {

void CombatControls::Describe(engine::ClassBuilder<CombatControls>& c) {
  c.Field("hero", &CombatControls::hero).Required().Doc("the character whose weapons the buttons work");
  c.Field("drawButton", &CombatControls::drawButton).Doc("holds the draw key; shown with a weapon selected, on foot");
  c.Field("putAwayButton", &CombatControls::putAwayButton).Doc("holds the draw key; shown with a weapon drawn");
  c.Field("nextWeaponButton", &CombatControls::nextWeaponButton).Doc("holds the weapon key; shown on foot with a weapon to choose");
  c.Field("attack1Button", &CombatControls::attack1Button).Doc("holds attack 1; shown with a weapon drawn");
  c.Field("attack2Button", &CombatControls::attack2Button).Doc("holds attack 2; shown with a weapon drawn");
}

namespace {

// Of the references only hero is required, so a button left empty is skipped here.
void Show(const engine::Ref<engine::GameObject>& button, bool shown) {
  if (button) button->SetActive(shown);
}

bool HasAWeapon(const Weapons& w) {
  // The table's first entry is left out: what it holds does not count as a weapon to choose.
  return std::ranges::any_of(std::span(kWeaponSlots).subspan(1),
                             [&w](const WeaponSlot& slot) { return static_cast<bool>(w.*slot.holster); });
}

}  // namespace

void CombatControls::Update() {
  const bool drawn = hero && hero->baseState == BaseState::Combat;
  const bool on_foot = hero && hero->baseState == BaseState::Base;
  Show(putAwayButton, drawn);
  Show(attack1Button, drawn);
  Show(attack2Button, drawn);
  // on_foot comes first because it is true only with a hero, which guards the dereferences here
  // and on the next line.
  Show(drawButton, on_foot && hero->weaponState != WeaponState::None);
  Show(nextWeaponButton, on_foot && HasAWeapon(hero->weapons));
}

}  // namespace game
