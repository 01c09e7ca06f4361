// Climbing: climb detection and `_Climb`, the handler while climbing. Not built yet:
// nothing is climbable, so climbState stays None.

#include "game/hero/HeroCtrl.h"

namespace game {

void HeroCtrl::CheckClimb() {}

// Climbing ends at once.
void HeroCtrl::_Climb() { BackOnFoot(); }

}  // namespace game
