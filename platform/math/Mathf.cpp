/*
 * Moves a value one time step along a damped spring; the caller keeps currentVelocity between
 * calls, one for each value it smooths.
 */
#include "platform/math/Mathf.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Written as a negated test so that a NaN deltaTime also returns here.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // 1 / (a cubic fit of e^x): close to e^-x for frame-sized steps and positive for any.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float goal = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by pulling the target nearer: with maxSpeed 10 and smoothTime 0.5 it is at most 5
  // away. `goal` keeps the real one for the check below.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Positive when the result lies beyond the goal: from 0 to 10, a result of 10.2 gives 10 * 0.2,
  // so it stops at 10 with no velocity left.
  if ((goal - current) * (result - goal) > 0.0f) {
    result = goal;
    currentVelocity = 0.0f;
  }
  return result;
}

}  // namespace engine::Mathf
