/*
 * Builds a looping scale punch on its own object from whichever axes have a positive amount.
 */
#include "game/activities/punchScaleEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace game {

void punchScaleEffect::Start() {
  // With neither axis switched on, no tween is created.
  if (scaleX <= 0 && scaleY <= 0) return;
  engine::Tween punch = engine::Tween::PunchScale(Owner());
  if (scaleX > 0) punch.X(scaleX);
  if (scaleY > 0) punch.Y(scaleY);
  punch.Time(time).Ease(engine::EaseType::linear).Loop(engine::LoopType::pingPong).Start();
}

}  // namespace game
