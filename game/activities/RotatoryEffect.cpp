#include "game/activities/RotatoryEffect.h"

#include "platform/core/GameObject.h"

namespace game {

void RotatoryEffect::Start() { StartRoutine(TurnAndReturn()); }

engine::Routine RotatoryEffect::TurnAndReturn() {
  co_await engine::WaitForSeconds{Delay};
  TurnTo(angle);
  co_await engine::WaitForSeconds{time + Delay};
  TurnTo(0);
}

// The speed sets the turn's length; `time` only paces the routine.
void RotatoryEffect::TurnTo(float degrees) {
  engine::Tween turn = engine::Tween::RotateTo(Owner());
  SetEulerAxis(turn, angleAxis, degrees).Speed(speed).Time(time).Ease(engine::EaseType::linear).Start();
}

}  // namespace game
