// Combat and weapons: weapon cycling, drawing and putting away with the model swaps,
// the put-away on leaving the ground modes, and `_Combat`, the handler with a weapon
// drawn. Weapons are only shown, hidden and told to the animator; nothing here hits.

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"

namespace game {

namespace {

engine::Renderer* RendererOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<engine::Renderer>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::Renderer* renderer = RendererOf(object)) renderer->SetEnabled(shown);
}

}  // namespace

void HeroCtrl::ShowWeaponRow(WeaponState selected) {
  Show(weapons.sword_Hand, false);
  Show(weapons.sword_Holster, selected == WeaponState::Sword);
  Show(weapons.bow_Hand, false);
  Show(weapons.bow_Holster, selected == WeaponState::Bow);
  Show(weapons.bow_Quiver, selected == WeaponState::Bow);
  Show(weapons.rifle_Hand, false);
  Show(weapons.rifle_Holster, selected == WeaponState::Rifle);
  Show(weapons.pistol_Hand, false);
  Show(weapons.pistol_Holster, selected == WeaponState::Pistol);
}

// Steps to the next weapon whose stowed model exists; past the last, back to none.
engine::Routine HeroCtrl::NextWeapon() {
  if (baseState != BaseState::Base) co_return;
  canNextWeapon = false;
  int next = static_cast<int>(weaponState) + 1;
  for (int weapon = static_cast<int>(WeaponState::Sword); weapon < kWeaponStateCount; ++weapon) {
    if (next != weapon) continue;
    if (weapons.*kWeaponSlots[weapon].holster) {
      ShowWeaponRow(static_cast<WeaponState>(weapon));
    } else {
      ++next;
    }
  }
  if (next >= kWeaponStateCount) {
    next = static_cast<int>(WeaponState::None);
    ShowWeaponRow(WeaponState::None);
  }
  weaponState = static_cast<WeaponState>(next);
  co_await engine::WaitForSeconds{0.3f};
  canNextWeapon = true;
}

engine::Routine HeroCtrl::DrawHolster(float sec, engine::Ref<engine::Renderer> on, engine::Ref<engine::Renderer> off) {
  canDrawHolster = false;
  co_await engine::WaitForSeconds{sec};
  if (on) on->SetEnabled(true);
  if (off) off->SetEnabled(false);
  co_await engine::WaitForSeconds{2};
  canDrawHolster = true;
}

// Drawing: the hand takes the weapon after the slot's delay; the state changes at once.
void HeroCtrl::Draw(const WeaponSlot& slot) {
  StartRoutine(DrawHolster(slot.drawDelay, RendererOf(weapons.*slot.hand), RendererOf(weapons.*slot.holster)));
  a->SetBool(slot.flag, true);
  baseState = BaseState::Combat;
}

engine::Routine HeroCtrl::PutAway(const WeaponSlot& slot) {
  return DrawHolster(slot.putAwayDelay, RendererOf(weapons.*slot.holster), RendererOf(weapons.*slot.hand));
}

// Leaving the ground modes puts the selected weapon away, drawn or not, and holds
// drawing and stowing until the swap is over; the caller sets the new state.
engine::Routine HeroCtrl::JustHolster() {
  const WeaponSlot* slot = WeaponSlot::Of(weaponState);
  if (slot == nullptr) co_return;
  co_await PutAway(*slot);
  if (a) a->SetBool(slot->flag, false);
}

// With a weapon drawn: the draw key puts it away; the character jumps (whatever
// canJump says), stands her ground, turns with the look axis at half rate, attacks,
// changes gait and lands as on foot. No weapon cycling, actions, flight, climbing or
// ragdoll from here.
void HeroCtrl::_Combat() {
  const float step = engine::Time::FixedDeltaTime();

  if (doCombat && canDrawHolster) {
    const WeaponSlot* slot = WeaponSlot::Of(weaponState);
    if (slot == nullptr) return;
    StartRoutine(PutAway(*slot));
    a->SetBool(slot->flag, false);
    baseState = BaseState::Base;
  }

  if (canEvade && !isDoubleTap) StartRoutine(DoubleTap(doubleTapSpeed, 1));

  st = a->CurrentState(0);

  if (grounded) {
    // Unlike on foot, canJump is not asked and a ledge jump still gets its upward speed.
    TakeOff(true, true);
    StopDriftAndLookTurn(step);
    if (doAtk1Down && !st.IsTag("Attack1")) {
      RequestAttack("Attack1");
    } else if (doAtk2Down && !st.IsTag("Attack2")) {
      RequestAttack("Attack2");
    }
    ToggleGait(true);
    WallGround();
    LandingOnGround(step);
  } else {
    InTheAir(step);
  }

  if (a->IsInTransition(0)) return;

  if (Jumping()) a->SetBool("Jump", false);
  // Holding the attack keeps a ranged weapon firing.
  if (st.IsTag("Shoot") && !doAtk1) a->SetBool("Attack1", false);
  // A held attack carries a combo past 40 % of a slash into the next; the last slash
  // always ends it.
  const bool late = st.NormalizedTime() > 0.4f;
  if (((st.IsName("SwordCombo_L.slash1") || st.IsName("SwordCombo_L.slash2")) && late && !doAtk1) ||
      st.IsName("SwordCombo_L.slash2.5")) {
    a->SetBool("Attack1", false);
  }
  if (((st.IsName("SwordCombo_R.slash3") || st.IsName("SwordCombo_R.slash4")) && late && !doAtk2) ||
      st.IsName("SwordCombo_R.slash5")) {
    a->SetBool("Attack2", false);
  }
  LowerEvadeAndWallRun();
}

}  // namespace game
