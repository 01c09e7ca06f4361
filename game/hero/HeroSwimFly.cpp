// Swimming, diving and flying: `_Swim`, `_Fly` and the dive and flight tilt after each
// frame. Not built yet: water is not entered, and flight hovers until the fly key lands it.

#include "game/hero/HeroCtrl.h"

namespace game {

// Whatever starts the character swimming (a script may), it walks at the next step.
void HeroCtrl::_Swim() { BackOnFoot(); }

// Hovering where the launch left it, moved by the joystick, until the fly key again.
void HeroCtrl::_Fly() {
  if (doFly && animCtrl.baseC) {
    BackOnFoot();
    return;
  }
  if (rb && !rb->IsKinematic()) rb->SetVelocity({});
}

void HeroCtrl::DiveRotation(float /*speed*/) {}

}  // namespace game
