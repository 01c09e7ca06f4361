// Weapon selection and swaps, and the operations of the modes the character does not
// have yet: evades, climbing, wall runs, swimming, flight, the ragdoll and the IK pass.
// Until they are built these keep the character on foot and sound: nothing here
// moves it out of reach or leaves it in a state it cannot leave.

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (!object) return;
  if (engine::Renderer* renderer = object->GetComponent<engine::Renderer>()) renderer->SetEnabled(shown);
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
  const engine::Ref<engine::GameObject>* holsters[] = {&weapons.sword_Holster, &weapons.bow_Holster,
                                                       &weapons.rifle_Holster, &weapons.pistol_Holster};
  for (int weapon = static_cast<int>(WeaponState::Sword); weapon < kWeaponStateCount; ++weapon) {
    if (next != weapon) continue;
    if (*holsters[weapon - 1]) {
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

// Only the modes entered from on foot launch it, and on foot no weapon is drawn.
engine::Routine HeroCtrl::JustHolster() { co_return; }

// Evades are not built yet: detection ends in the step it starts, leaving isDoubleTap
// clear for the next one.
engine::Routine HeroCtrl::DoubleTap(float /*tapSpeed*/, float /*coolDown*/) { co_return; }

// Going limp is not built yet; a pending request is dropped so it is not retried every step.
void HeroCtrl::StartRagdoll() { startRagdoll = false; }

// Nothing is climbable yet: climbState stays None.
void HeroCtrl::CheckClimb() {}

void HeroCtrl::WallGround() {}

void HeroCtrl::WallRun() {}

void HeroCtrl::DiveRotation(float /*speed*/) {}

namespace {

void BackOnFoot(HeroCtrl& self, engine::Animator* animator) {
  if (self.rb) {
    self.rb->SetUseGravity(true);
    self.rb->SetDrag(self.baseDrag);
  }
  if (animator != nullptr && self.animCtrl.baseC) animator->SetController(self.animCtrl.baseC);
  self.baseState = BaseState::Base;
}

}  // namespace

// Climbing ends at once: nothing can be climbed yet.
void HeroCtrl::_Climb() { BackOnFoot(*this, a.Get()); }

// Water is not entered yet; should a scene start the character swimming, it walks.
void HeroCtrl::_Swim() { BackOnFoot(*this, a.Get()); }

// Hovering where the launch left it, moved by the joystick, until the fly key again.
void HeroCtrl::_Fly() {
  if (doFly && animCtrl.baseC) {
    BackOnFoot(*this, a.Get());
    return;
  }
  if (rb && !rb->IsKinematic()) rb->SetVelocity({});
}

// With a weapon drawn: the draw key puts it away; on the ground the character jumps and
// turns with the look axis as on foot. Attacks and evades are not built yet.
void HeroCtrl::_Combat() {
  if (doCombat && canDrawHolster) {
    struct Stow {
      const engine::Ref<engine::GameObject>& hand;
      const engine::Ref<engine::GameObject>& holster;
      const char* flag;
      float delay;
    };
    const Stow stows[] = {{weapons.sword_Hand, weapons.sword_Holster, "Sword", 0.3f},
                          {weapons.bow_Hand, weapons.bow_Holster, "Bow", 0.6f},
                          {weapons.rifle_Hand, weapons.rifle_Holster, "Rifle", 0.9f},
                          {weapons.pistol_Hand, weapons.pistol_Holster, "Pistol", 0.6f}};
    const int selected = static_cast<int>(weaponState) - 1;
    if (selected < 0 || selected >= kWeaponStateCount - 1) return;
    const Stow& stow = stows[selected];
    engine::Renderer* on = stow.holster ? stow.holster->GetComponent<engine::Renderer>() : nullptr;
    engine::Renderer* off = stow.hand ? stow.hand->GetComponent<engine::Renderer>() : nullptr;
    StartRoutine(DrawHolster(stow.delay, on, off));
    a->SetBool(stow.flag, false);
    baseState = BaseState::Base;
  }
  st = a->CurrentState(0);
  if (!grounded) return;
  if (doJumpDown && !st.IsTag("Jump") && !st.IsTag("Land")) {
    a->SetBool("Jump", true);
    if (rb) rb->SetVelocity(hero->Up() * jumpHeight);
  }
  if (rb && !rb->IsKinematic()) rb->SetVelocity({0, rb->Velocity().y, 0});
  if (canRotate && !doLShift) LookTurn(engine::Time::FixedDeltaTime());
}

// The ragdoll never starts yet; should a scene start the character limp, it stands.
void HeroCtrl::_PhysX() { BackOnFoot(*this, a.Get()); }

void HeroCtrl::FeetPlacementIK() {}

void HeroCtrl::AimLookIK() {}

}  // namespace game
