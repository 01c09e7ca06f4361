/*
 * Starts the scale tweens in one pass at the start; the waiting is left to each tween's own delay.
 */
#include "game/activities/SplashRemover.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace game {

void SplashRemover::Start() {
  for (int i = 1; i <= 7; ++i) {
    engine::GameObject* splash = GetWorld().FindByName("booger" + std::to_string(i));
    if (splash == nullptr) return;
    // The delays are drawn independently, so splashes may overlap or appear out of number order.
    engine::Tween::ScaleTo(*splash)
        .X(1)
        .Y(1)
        .Time(0.5f)
        .Ease(engine::EaseType::easeOutBack)
        .Delay(engine::Random::Range(1.0f, 3.5f))
        .Start();
  }
}

}  // namespace game
