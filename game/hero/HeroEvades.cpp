// Evades: a direction key tapped twice quickly. Not built yet: detection ends in the step
// it starts, leaving isDoubleTap clear for the next one.

#include "game/hero/HeroCtrl.h"

namespace game {

engine::Routine HeroCtrl::DoubleTap(float /*tapSpeed*/, float /*coolDown*/) { co_return; }

}  // namespace game
