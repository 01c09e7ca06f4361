/*
 * Tilts the button once, then leaves an endless tween to rock it.
 */
#include "game/activities/ButtonEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

void ButtonEffect::Start() {
  // Gives an unturned button the +5 end of the swing, 10 degrees from the other.
  GetTransform().Rotate({0, 0, 5});
  engine::Tween::RotateTo(Owner())
      .Z(-5)
      .Speed(45)
      .Ease(engine::EaseType::linear)
      .Loop(engine::LoopType::pingPong)
      .Start();
}

}  // namespace game
