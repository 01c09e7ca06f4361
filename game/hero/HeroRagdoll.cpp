// The ragdoll: going limp and `_PhysX`, the handler while limp. Not built yet; until it
// is, nothing leaves the character in a state it cannot leave.

#include "game/hero/HeroCtrl.h"

namespace game {

// A pending request is dropped so it is not retried every step.
void HeroCtrl::StartRagdoll() { startRagdoll = false; }

// Whatever makes the character limp (a script may), it stands at the next step.
void HeroCtrl::_PhysX() { BackOnFoot(); }

}  // namespace game
