#include "game/activities/dropFallingEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

void dropFallingEffect::Start() { StartRoutine(Fall()); }

// The reset puts the drop at z = 0, whatever z the scene gave it.
engine::Routine dropFallingEffect::Fall() {
  for (;;) {
    engine::Tween::MoveTo(Owner()).X(finalx).Y(finaly).Time(time).Ease(engine::EaseType::linear).Start();
    co_await engine::WaitForSeconds{time};
    GetTransform().SetPosition({initialx, initialy, 0});
  }
}

}  // namespace game
