/*
 * Starts a single linear tween on x; with no loop set, it ends there.
 */
#include "game/activities/CloudMovement.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace game {

void CloudMovement::Start() {
  engine::Tween::MoveTo(Owner()).X(12.78f).Time(30).Ease(engine::EaseType::linear).Start();
}

}  // namespace game
