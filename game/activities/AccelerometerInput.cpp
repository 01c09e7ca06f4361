#include "game/activities/AccelerometerInput.h"

#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace game {

namespace {

constexpr float kReturnSpeed = 0.5f;  // metres a second, back towards the x band

}  // namespace

void AccelerometerInput::Update() {
  const engine::Vector3 a = engine::Input::Acceleration();
  const float dt = engine::Time::DeltaTime();
  engine::Transform& transform = GetTransform();
  if (isHorizontal) {
    const float x = transform.Position().x;
    const bool inside = minX < x && x < maxX;
    const float step = inside ? a.x * dt * speed : (x < minX ? kReturnSpeed : -kReturnSpeed) * dt;
    transform.Translate({step, 0, 0}, engine::Space::World);
  }
  if (isVertical) {
    // Per frame, not per second: inside the band both moves apply.
    const engine::Vector3 tilt{0, a.y, -a.z};
    if (transform.Position().y > minY) transform.Translate(tilt, engine::Space::Self);
    if (transform.Position().y < maxY) transform.Translate(tilt, engine::Space::Self);
  }
}

}  // namespace game
