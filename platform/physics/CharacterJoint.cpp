/*
 * Declares which values a joint's fields may hold and keeps the joint in the simulation while it
 * is enabled. A check answers with an empty string for a good value and with the complaint
 * otherwise. OnEnable and OnDisable only hand the joint to its world's PhysicsWorld, which as a
 * friend can reach physics_ and state_.
 */
#include "platform/physics/CharacterJoint.h"

#include <string>

#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Both ends are allowed, and a NaN fails the comparison and gets the message. The casts keep
// decimals out of it: 181 against 0 to 180 gives "must lie between 0 and 180 degrees".
std::string Within(float value, float low, float high) {
  return value >= low && value <= high
             ? ""
             : "must lie between " + std::to_string(static_cast<int>(low)) + " and " +
                   std::to_string(static_cast<int>(high)) + " degrees";
}

// The bounds are on the squared length, so an axis of 1e-6 or shorter counts as zero. A NaN fails
// the first comparison, an infinite component the second.
std::string NotZero(const Vector3& axis) {
  return axis.SqrMagnitude() > 1e-12f && axis.SqrMagnitude() <= 1e30f ? "" : "must be a direction: not zero, finite";
}

}  // namespace

void CharacterJoint::Describe(ClassBuilder<CharacterJoint>& c) {
  c.Field("connectedBody", &CharacterJoint::connectedBody).Doc("empty: held to the world");
  c.Field("anchor", &CharacterJoint::anchor)
      .Within(physics_limits::kFarthestOffset)
      .Doc("metres, in the object's own space; at most 1e4 on each axis");
  c.Field("axis", &CharacterJoint::axis).Check(NotZero).Doc("twist axis, in the object's own space");
  c.Field("swingAxis", &CharacterJoint::swingAxis).Check(NotZero).Doc("in the object's own space");
  // The two twist ranges meet only at 0, so limits that pass both checks cannot cross.
  c.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit).Check([](const float& v) { return Within(v, -180, 0); });
  c.Field("highTwistLimit", &CharacterJoint::highTwistLimit).Check([](const float& v) { return Within(v, 0, 180); });
  c.Field("swing1Limit", &CharacterJoint::swing1Limit).Check([](const float& v) { return Within(v, 0, 180); });
  c.Field("swing2Limit", &CharacterJoint::swing2Limit).Check([](const float& v) { return Within(v, 0, 180); });
  c.Field("enableCollision", &CharacterJoint::enableCollision);
  // This compares two objects, so it needs the whole joint rather than one field. An empty
  // connectedBody passes.
  c.Rule([](const CharacterJoint& joint) {
    const Rigidbody* connected = joint.connectedBody.Get();
    return connected != nullptr && &connected->Owner() == &joint.Owner()
               ? "connectedBody is the joint's own body; a joint holds its body to another or to the world"
               : "";
  });
}

void CharacterJoint::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void CharacterJoint::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

}  // namespace engine
