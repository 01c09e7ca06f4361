/*
 * Draws the end point and hands the move to a tween; the fixed time makes speed follow distance,
 * 10 units going at 2 a second.
 */
#include "game/activities/WanderLeg.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace game {

void StartWanderLeg(engine::GameObject& wanderer, float min_x, float max_x, float min_y, float max_y) {
  // Separate statements fix the order of the draws, which C++ leaves open between arguments of one
  // call.
  const float x = engine::Random::Range(min_x, max_x);
  const float y = engine::Random::Range(min_y, max_y);
  engine::Tween::MoveTo(wanderer)
      .X(x)
      .Y(y)
      .Time(5)
      .Ease(engine::EaseType::linear)
      .OnComplete("changePositon", &wanderer)
      .Start();
}

}  // namespace game
