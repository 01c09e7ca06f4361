/*
 * Starts the first leg; each finished leg calls changePositon() by message for the next.
 */
#include "game/activities/RandomMovement.h"

#include "game/activities/WanderLeg.h"

namespace game {

void RandomMovement::Start() { changePositon(); }

void RandomMovement::changePositon() { StartWanderLeg(Owner(), minWidth, maxWidth, minHeight, maxHeight); }

}  // namespace game
