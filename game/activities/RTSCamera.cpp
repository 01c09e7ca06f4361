/*
 * Pans by a step scaled with frame time, so speed does not depend on frame rate: 10 a second over
 * 0.02 s moves 0.2.
 */
#include "game/activities/RTSCamera.h"

#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace game {

void RTSCamera::Update() {
  using engine::Input;
  const float step = engine::Time::DeltaTime() * PanSpeed;
  engine::Transform& transform = GetTransform();
  if (Input::GetKey("d")) {
    transform.Translate({step, 0, 0}, engine::Space::Self);
  } else if (Input::GetKey("a")) {
    transform.Translate({-step, 0, 0}, engine::Space::Self);
  }
  // Tested apart from the sideways keys, so one key of each pair can pan diagonally.
  if (Input::GetKey("s")) {
    transform.Translate({0, 0, step}, engine::Space::World);
  } else if (Input::GetKey("w")) {
    transform.Translate({0, 0, -step}, engine::Space::World);
  }
}

}  // namespace game
