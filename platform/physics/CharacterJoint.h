#pragma once
// A ball-and-socket joint with twist and swing limits, for the bones of a ragdoll. It
// sits on an object with a rigid body and holds it to the connected body (or to the
// world where it stands, when none is given) at the anchor. The twist turns about the
// axis, the first swing about the swing axis, the second about the axis square to both.
// The joint's frame is taken from the placements when it first joins the simulation.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointState;

class CharacterJoint : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterJoint";
  static void Describe(ClassBuilder<CharacterJoint>& c);

  Ref<Rigidbody> connectedBody;
  Vector3 anchor;                       // metres, in the object's own space
  Vector3 axis = Vector3::Right();      // twist axis, in the object's own space
  Vector3 swingAxis = Vector3::Up();    // in the object's own space
  float lowTwistLimit = -20.0f;         // degrees
  float highTwistLimit = 70.0f;         // degrees
  float swing1Limit = 40.0f;            // degrees either way about the swing axis
  float swing2Limit = 40.0f;            // degrees either way about the third axis
  bool enableCollision = false;         // whether the two bodies still collide

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;
  JointState* state_ = nullptr;
};

}  // namespace engine
