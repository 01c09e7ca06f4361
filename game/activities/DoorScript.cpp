#include "game/activities/DoorScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

constexpr float kSwingSpeed = 50;  // degrees a second
constexpr float kCloseAfter = 2;   // seconds after the exit

}  // namespace

void DoorScript::Start() {
  prevAngle = GetTransform().LocalEulerAngles().y;
  if (!door3D) engine::Tween::RotateTo(Owner()).Z(122.637f).Speed(180).Delay(delay).Start();
}

void DoorScript::OnTriggerEnter(engine::Collider& other) {
  if (!other.Owner().CompareTag("Player") || enter) return;
  enter = true;
  SwingTo(angle);
}

// Every exit while open schedules a close of its own.
void DoorScript::OnTriggerExit(engine::Collider& other) {
  if (!other.Owner().CompareTag("Player") || !enter) return;
  Invoke("resetBool", kCloseAfter);
}

void DoorScript::resetBool() {
  enter = false;
  SwingTo(prevAngle);
}

// The swing is in world angles though the closed angle was read locally: the two agree
// under an unturned parent.
void DoorScript::SwingTo(float y) { engine::Tween::RotateTo(Owner()).Y(y).Speed(kSwingSpeed).Delay(delay).Start(); }

}  // namespace game
