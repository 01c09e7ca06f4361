// Swimming, diving and flying: water entry and exit on contacts with water volumes,
// buoyancy, `_Swim`, `_Fly` and the dive and flight tilt after each frame. In both modes
// gravity is off and the handlers set the body's velocity from the stick and the camera.

#include <algorithm>

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"

namespace game {

using engine::Vector3;

namespace {

// Degrees a second per unit of the look axis, in water and in flight alike, times diveRotSpeed.
constexpr float kLookTurnDegrees = 55;
// Downward speed on entering water, units a second.
constexpr float kEntryPush = 5;
// Seconds of stick on the ground before a flight takes off, and the take-off's speed a second of that.
constexpr float kTakeOffDelay = 0.6f;
constexpr float kTakeOffSpeed = 22;
// Below this the tilt is left off, so the small drift of a level camera does not show.
constexpr float kLeastTilt = 5;

// The direction or nothing: a stick that cancels out gives no speed rather than a random one.
Vector3 Heading(Vector3 direction, float speed) { return direction.Normalized() * speed; }

}  // namespace

bool HeroCtrl::TouchesWater(const engine::Collider& other) const {
  return other.Owner().Name() == "WaterTrigger" && canSwim && baseState != BaseState::PhysX;
}

void HeroCtrl::OnTriggerEnter(engine::Collider& other) {
  if (!TouchesWater(other)) return;
  distY = other.GetBounds().Max().y;
  rb->SetUseGravity(false);
  rb->SetVelocity(Vector3::Down() * kEntryPush);
  if (!animCtrl.swim) return;
  if (a) a->SetController(animCtrl.swim);
  StartRoutine(JustHolster());
  baseState = BaseState::Swim;
}

void HeroCtrl::OnTriggerExit(engine::Collider& other) {
  if (!TouchesWater(other)) return;
  distY = 0;
  rb->SetUseGravity(true);
  if (animCtrl.baseC) BackOnFoot();
}

// Deeper than the float depth the lift pushes up, at or above it down, so the character
// bobs about that depth; the blend keeps the change of speed gradual.
void HeroCtrl::Floating(float distToSurf, Vector3 liftVec) {
  const Vector3 lift = offsetToSurf < distToSurf ? liftVec : -liftVec;
  const Vector3 velocity = rb->Velocity();
  rb->SetVelocity(Vector3::Lerp(velocity, lift, 2 * engine::Time::FixedDeltaTime()));
}

Vector3 HeroCtrl::CameraForward() const { return cam ? cam->GetTransform().Forward() : hero->Forward(); }

void HeroCtrl::SwimFlyLookTurn(float step) {
  if (mX != 0) hero->Rotate(Vector3::Up(), mX * step * diveRotSpeed * kLookTurnDegrees, engine::Space::Self);
}

void HeroCtrl::_Swim() {
  const float step = engine::Time::FixedDeltaTime();
  const float depth = distY - hero->Position().y;
  Floating(depth, liftVector);
  a->SetFloat("WaterLevel", depth);
  rb->SetDrag(waterDrag);
  SwimFlyLookTurn(step);
  if (h == 0 && v == 0) return;

  const Vector3 right = hero->Right() * h;
  if (depth >= offsetToSurf) {
    rb->SetVelocity(Heading(right + CameraForward() * v, swimSpeed));
  } else if (grounded) {
    // Wading: along her own axes, so the camera cannot push her into the floor.
    rb->SetVelocity(Heading(right + hero->Forward() * v, swimSpeed));
  } else {
    // Near the surface the stick joins the lift and the blend goes against both, which
    // sinks her until she is deep enough to swim where the camera looks.
    Floating(depth, liftVector + right + hero->Forward() * v);
  }
}

void HeroCtrl::_Fly() {
  const float step = engine::Time::FixedDeltaTime();
  rb->SetDrag(flyDrag);
  SwimFlyLookTurn(step);
  if (doFly) {
    // Gravity returns even when there is no on-foot controller to land with.
    rb->SetUseGravity(true);
    if (animCtrl.baseC) BackOnFoot();
  }
  // Without the stick the drag slows her to a hover.
  if (h == 0 && v == 0) return;

  if (grounded) {
    groundTime += step;
    if (groundTime > kTakeOffDelay) {
      rb->SetVelocity(Vector3::Up() * (kTakeOffSpeed * std::min(1.0f, groundTime)));
      groundTime = 0;
    }
  } else {
    rb->SetVelocity(Heading(hero->Right() * h + CameraForward() * v, flySpeed));
  }
}

// Runs after the animator has posed the frame, which it does afresh each time, so the
// tilt never adds up. The tilt is about the root bone's right axis, the axis along which
// our skeleton's hips pitch forward.
void HeroCtrl::DiveRotation(float speed) {
  if (!cam) return;
  const float angle = Vector3::Angle(cam->GetTransform().Forward(), hero->Up());
  float target = angle < 150 ? angle - 90 : 140;
  if (grounded) target = 0;
  curAngle = engine::Mathf::Lerp(curAngle, target, engine::Time::DeltaTime() * speed);
  if (curAngle > kLeastTilt && rootBone) rootBone->Rotate(Vector3::Right(), curAngle, engine::Space::Self);
}

}  // namespace game
