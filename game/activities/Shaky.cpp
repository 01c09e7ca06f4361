/*
 * Starts one looping shake with only the axes whose amount is positive; with neither, no tween is
 * made.
 */
#include "game/activities/Shaky.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace game {

void Shaky::Start() {
  if (shakyX <= 0 && shakyY <= 0) return;
  engine::Tween shake = engine::Tween::ShakePosition(Owner());
  if (shakyX > 0) shake.X(shakyX);
  if (shakyY > 0) shake.Y(shakyY);
  shake.Time(time).Loop(engine::LoopType::loop).Start();
}

}  // namespace game
