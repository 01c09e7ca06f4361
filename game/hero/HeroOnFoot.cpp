// On foot (`_Base`): the discrete actions, the entries into combat, flight and climbing,
// the ragdoll trigger, jumping, the gait toggles, balancing and the resets of the on-foot
// one-shots; and the way back on foot from the other modes. Motion comes from the shared
// joystick translation; this handler only sets velocities for the jump, the fly launch
// and the cancelling of horizontal drift.

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"

namespace game {

using engine::Vector3;

void HeroCtrl::_Base() {
  const float step = engine::Time::FixedDeltaTime();

  // Only the first action whose condition holds acts; some of them cut the step short.
  if (doNextWeapon && canNextWeapon) {
    StartRoutine(NextWeapon());
  } else if (doCombat && canDrawHolster) {
    const WeaponSlot* slot = WeaponSlot::Of(weaponState);
    if (slot == nullptr) return;
    Draw(*slot);
  } else if (doDance1) {
    a->SetBool("Dance", true);
    a->SetInteger("RandomM", 1);
  } else if (doDance2) {
    a->SetBool("Dance", true);
    a->SetInteger("RandomM", 2);
  } else if (doDance3) {
    a->SetBool("Dance", true);
    a->SetInteger("RandomM", 3);
  } else if (doPullLever) {
    a->SetBool("Pull", true);
  } else if (doPushButton) {
    a->SetBool("Push", true);
  } else if (doThrow) {
    a->SetBool("Throw", true);
  } else if (doFly) {
    if (!canFly) return;
    if (rb) {
      rb->SetUseGravity(false);
      rb->SetVelocity(Vector3::Up() * 5.0f);
    }
    a->SetBool("Jump", true);
    if (animCtrl.fly) {
      a->SetController(animCtrl.fly);
      StartRoutine(JustHolster());
      baseState = BaseState::Fly;
    }
  } else if (doClimb) {
    if (!canClimb) return;
    CheckClimb();
    if (climbState != ClimbState::None && animCtrl.climb) {
      a->SetController(animCtrl.climb);
      StartRoutine(JustHolster());
      baseState = BaseState::Climb;
    }
  }

  if (canEvade && !isDoubleTap) StartRoutine(DoubleTap(doubleTapSpeed, 1));

  // Reads the snapshot of the previous step, so a fall goes limp one step late. Just
  // after a stand-up that snapshot is still the fall that went limp, until the animator
  // has played the stand-up it was asked for.
  if (canRagdoll) {
    if (st.IsTag("Fall") && a->Enabled() && !a->GetBool("StandUp")) {
      if (st.NormalizedTime() > startRagTime && !a->IsInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
      StartRagdoll();
    }
  }

  st = a->CurrentState(0);

  if (grounded) {
    // A ledge jump plays its own rise: the jump gives it no upward speed.
    TakeOff(canJump, !st.IsTag("LedgeJump"));
    StopDriftAndLookTurn(step);

    if (weaponState != WeaponState::None) {
      if (doAtk1Down && !st.IsName("PunchCombo.Punch1")) {
        RequestAttack("Attack1");
      } else if (doAtk2Down && !st.IsName("KickCombo.Kick1")) {
        RequestAttack("Attack2");
      }
    }
    ToggleGait(false);

    WallGround();

    const engine::GameObject* ground = groundHit.Object();
    a->SetBool("Balancing", ground != nullptr && ground->Layer() == kClimbLayer);
    LandingOnGround(step);
  } else {
    InTheAir(step);
    if (jumpOffNext) {
      a->SetBool("Jump", true);
      jumpOffNext = false;
    }
  }

  if (a->IsInTransition(0)) return;

  if (Jumping()) {
    a->SetBool("Jump", false);
  } else if (st.IsTag("Dance")) {
    a->SetBool("Dance", false);
  } else if (st.IsTag("Action")) {
    a->SetBool("Pull", false);
    a->SetBool("Push", false);
    a->SetBool("Throw", false);
  } else if (st.IsTag("StandUp")) {
    a->SetInteger("RandomM", 3);
    a->SetBool("StandUp", false);
  }
  if ((st.IsName("PunchCombo.Punch1") && st.NormalizedTime() > 0.7f && !doAtk1) || st.IsName("PunchCombo.Punch2")) {
    a->SetBool("Attack1", false);
  }
  if ((st.IsName("KickCombo.Kick1") && st.NormalizedTime() > 0.7f && !doAtk2) || st.IsName("KickCombo.Kick2")) {
    a->SetBool("Attack2", false);
  }
  LowerEvadeAndWallRun();
}

// Back on foot from water, flight or the ragdoll: gravity and the designer's
// drag return, and the on-foot controller when there is one.
void HeroCtrl::BackOnFoot() {
  if (rb) {
    rb->SetUseGravity(true);
    rb->SetDrag(baseDrag);
  }
  if (a && animCtrl.baseC) a->SetController(animCtrl.baseC);
  baseState = BaseState::Base;
}

}  // namespace game
