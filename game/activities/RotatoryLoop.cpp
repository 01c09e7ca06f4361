/*
 * Waits in a routine, then starts a single tween that does any repeating itself, so the routine
 * ends there.
 */
#include "game/activities/RotatoryLoop.h"

#include "platform/core/GameObject.h"

namespace game {

void RotatoryLoop::Start() { StartRoutine(DelayedTurn()); }

engine::Routine RotatoryLoop::DelayedTurn() {
  co_await engine::WaitForSeconds{Delay};
  engine::Tween turn = engine::Tween::RotateTo(Owner());
  SetEulerAxis(turn, angleAxis, angle).Speed(speed).Time(time).Ease(easeType).Loop(loopType).Start();
}

}  // namespace game
