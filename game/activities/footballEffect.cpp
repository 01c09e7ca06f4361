#include "game/activities/footballEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

// The angle wrap turns -15000 into -14640 from the 5 degrees of the first turn.
void footballEffect::Start() {
  GetTransform().Rotate({0, 0, 5});
  engine::Tween::RotateTo(Owner()).Z(-15000).Speed(750).Ease(engine::EaseType::linear).Start();
}

}  // namespace game
