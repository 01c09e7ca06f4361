// Walls: the wall check on the ground and wall runs in the air. Not built yet: no wall
// is run on or climbed.

#include "game/hero/HeroCtrl.h"

namespace game {

void HeroCtrl::WallGround() {}

void HeroCtrl::WallRun() {}

}  // namespace game
