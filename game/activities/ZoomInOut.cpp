/*
 * Alternates two scale tweens in an endless routine, each wait as long as the tween before it.
 */
#include "game/activities/ZoomInOut.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace game {

void ZoomInOut::Start() { StartRoutine(Breathe()); }

engine::Routine ZoomInOut::Breathe() {
  for (;;) {
    // With x 0.1 and y 0.2 the scale goes to 1.1 by 0.8, then to 0.9 by 1.2.
    engine::Tween::ScaleTo(Owner()).X(1 + x).Y(1 - y).Time(time).Ease(engine::EaseType::linear).Start();
    co_await engine::WaitForSeconds{time};
    engine::Tween::ScaleTo(Owner()).X(1 - x).Y(1 + y).Time(time).Ease(engine::EaseType::linear).Start();
    co_await engine::WaitForSeconds{time};
  }
}

}  // namespace game
