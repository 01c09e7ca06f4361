/*
 * Starts one endless ping-pong tween of x scale; from 1, a change of 0.02 at speed 0.1 takes 0.2
 * s.
 */
#include "game/activities/ArrowEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace game {

void ArrowEffect::Start() {
  engine::Tween::ScaleTo(Owner())
      .X(0.98f)
      .Speed(0.1f)
      .Ease(engine::EaseType::linear)
      .Loop(engine::LoopType::pingPong)
      .Start();
}

}  // namespace game
