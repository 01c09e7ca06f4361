// The character on foot: discrete actions, entries into the other modes, jumping,
// landing permission, look turning, gaits and the resets of one-shot parameters. Motion
// comes from the shared joystick translation; this handler only sets velocities for
// the jump, the fly launch and the cancelling of horizontal drift.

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

  // Reads the snapshot of the previous step, so a fall goes limp one step late.
  if (canRagdoll) {
    if (st.IsTag("Fall") && a->Enabled()) {
      if (st.NormalizedTime() > startRagTime && !a->IsInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
      StartRagdoll();
    }
  }

  st = a->CurrentState(0);

  if (grounded) {
    if (doJumpDown && canJump && !st.IsTag("Jump") && !st.IsTag("Land")) {
      a->SetBool("Jump", true);
      if (!st.IsTag("LedgeJump") && rb) rb->SetVelocity(hero->Up() * jumpHeight);
    }
    if (rb && !rb->IsKinematic()) rb->SetVelocity({0, rb->Velocity().y, 0});
    if (canRotate && !doLShift) LookTurn(step);

    if (weaponState != WeaponState::None) {
      if (doAtk1Down && !st.IsName("PunchCombo.Punch1")) {
        a->SetBool("Attack1", true);
        a->SetBool("Walking", false);
        a->SetBool("Sprinting", false);
        a->SetBool("Sneaking", false);
      } else if (doAtk2Down && !st.IsName("KickCombo.Kick1")) {
        a->SetBool("Attack2", true);
        a->SetBool("Walking", false);
        a->SetBool("Sprinting", false);
        a->SetBool("Sneaking", false);
      }
    }

    // Each gait key toggles its own gait; choosing one clears the other two.
    const auto choose = [this](const char* gait, const char* state, const char* other1, const char* other2) {
      if (st.IsName(state)) {
        a->SetBool(gait, false);
      } else {
        a->SetBool(gait, true);
        a->SetBool(other1, false);
        a->SetBool(other2, false);
      }
    };
    if (doWalk) {
      choose("Walking", "WalkTree.TreeW", "Sneaking", "Sprinting");
    } else if (doSprint) {
      choose("Sprinting", "SprintTree.TreeS", "Walking", "Sneaking");
    } else if (doSneak) {
      choose("Sneaking", "SneakTree.TreeSn", "Walking", "Sprinting");
    }

    WallGround();

    const engine::GameObject* ground = groundHit.Object();
    a->SetBool("Balancing", ground != nullptr && ground->Layer() == kClimbLayer);
    LandingOnGround(step);
  } else {
    LandingInAir(step);
    if (canRotate) LookTurn(step);
    WallRun();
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

// Landing debounce: air time and ground time since the last reset add up to 0.4 s
// before landing is allowed again.
void HeroCtrl::LandingOnGround(float step) {
  if (a->GetBool("CanLand")) {
    groundTime = 0;
  } else {
    groundTime += step;
    if (groundTime >= 0.4f) a->SetBool("CanLand", true);
  }
}

// Landing is barred for the first 0.2 s in the air; after 0.3 s it is left as it is.
void HeroCtrl::LandingInAir(float step) {
  if (groundTime > 0.3f) return;
  groundTime += step;
  a->SetBool("CanLand", groundTime >= 0.2f);
}

bool HeroCtrl::Jumping() const { return st.IsTag("Jump") || st.IsTag("LedgeJump"); }

// Called once layer 0 has settled into its current state, which is when one-shot
// parameters are lowered.
void HeroCtrl::LowerEvadeAndWallRun() {
  if (st.IsTag("Evade")) {
    a->SetBool("Evade_F", false);
    a->SetBool("Evade_B", false);
    a->SetBool("Evade_L", false);
    a->SetBool("Evade_R", false);
  }
  if (st.IsTag("WallRun") && grounded) {
    a->SetBool("WallRunL", false);
    a->SetBool("WallRunR", false);
    a->SetBool("WallRunUp", false);
  }
}

}  // namespace game
