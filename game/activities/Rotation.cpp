/*
 * Applies the step unscaled: 2 degrees at 60 frames a second gives 120 a second.
 */
#include "game/activities/Rotation.h"

#include "platform/core/Transform.h"

namespace game {

void Rotation::Update() { GetTransform().Rotate(rotation); }

}  // namespace game
