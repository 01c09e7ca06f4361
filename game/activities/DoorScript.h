#pragma once
// A door that swings open about y when the player walks into its trigger and swings back
// 2 s after she leaves. A flat door (door3D false) also swings once about z at start.
// Coming back before the close has run does not reopen it: the close runs anyway.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class DoorScript : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DoorScript";
  static void Describe(engine::ClassBuilder<DoorScript>& c) {
    c.Field("delay", &DoorScript::delay).Doc("seconds before each swing begins");
    c.Field("angle", &DoorScript::angle).Doc("world y of the open door, degrees");
    c.Field("door3D", &DoorScript::door3D).Doc("false: a flat door, swung to z = 122.637 degrees at start");
    c.Field("prevAngle", &DoorScript::prevAngle).RunTime().Doc("local y of the closed door, degrees");
    c.Field("enter", &DoorScript::enter).RunTime().Doc("open, or its close not yet run");
    c.Method("resetBool", &DoorScript::resetBool);
  }

  float delay = 0;
  float angle = 0;
  bool door3D = false;
  float prevAngle = 0;
  bool enter = false;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // The close, 2 s after the player left.
  void resetBool();

 private:
  void SwingTo(float y);
};

}  // namespace game
