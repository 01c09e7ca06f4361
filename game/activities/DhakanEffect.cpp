/*
 * Starts the swing and a separate timed routine that sends the message.
 */
#include "game/activities/DhakanEffect.h"

namespace game {

void DhakanEffect::Start() {
  engine::Tween swing = engine::Tween::RotateTo(Owner());
  SetEulerAxis(swing, rotationAlong, angle)
      .Speed(speed)
      .Time(time)
      .Ease(engine::EaseType::easeOutBack)
      .Delay(delay)
      .Start();
  StartRoutine(Tell());
}

engine::Routine DhakanEffect::Tell() {
  // Counted from Start: time 1 and delay 0.5 send it after 1.5 s.
  co_await engine::WaitForSeconds{time + delay};
  if (targetObject && !postActionName.empty()) targetObject->SendMessage(postActionName);
}

}  // namespace game
