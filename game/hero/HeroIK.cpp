// Foot placement and look IK, run from the animator's IK pass. Not built yet: the pose
// is the animation's own.

#include "game/hero/HeroCtrl.h"

namespace game {

void HeroCtrl::FeetPlacementIK() {}

void HeroCtrl::AimLookIK() {}

}  // namespace game
