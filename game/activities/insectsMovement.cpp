/*
 * Start launches the first wander leg; changePositon, registered by name in Describe, adds the
 * quarter turn and launches the next within the same shared bounds.
 */
#include "game/activities/insectsMovement.h"

#include "game/activities/WanderLeg.h"
#include "platform/core/Transform.h"

namespace game {

float insectsMovement::maxHeight = 3.858404f;
float insectsMovement::maxWidth = 2.386831f;
float insectsMovement::minHeight = -3.858404f;
float insectsMovement::minWidth = -2.386831f;

void insectsMovement::Start() { Leg(); }

void insectsMovement::changePositon() {
  GetTransform().Rotate({0, 0, 90});
  Leg();
}

void insectsMovement::Leg() { StartWanderLeg(Owner(), minWidth, maxWidth, minHeight, maxHeight); }

}  // namespace game
