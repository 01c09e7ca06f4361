/*
 * Describes the joint's fields, with range checks on its four angle limits, and ties its place in
 * the simulation to its being enabled: OnEnable adds it to the PhysicsWorld of its world,
 * OnDisable removes it through physics_.
 */
#include "platform/physics/CharacterJoint.h"

#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Both ends are allowed, and NaN fails the comparisons, so it gets the message too. The casts make
// the text read -180 instead of -180.000000.
std::string Within(float value, float low, float high) {
  return value >= low && value <= high
             ? ""
             : "must lie between " + std::to_string(static_cast<int>(low)) + " and " +
                   std::to_string(static_cast<int>(high)) + " degrees";
}

}  // namespace

void CharacterJoint::Describe(ClassBuilder<CharacterJoint>& c) {
  c.Field("connectedBody", &CharacterJoint::connectedBody).Doc("empty: held to the world");
  c.Field("anchor", &CharacterJoint::anchor).Doc("metres, in the object's own space");
  c.Field("axis", &CharacterJoint::axis).Doc("twist axis, in the object's own space");
  c.Field("swingAxis", &CharacterJoint::swingAxis).Doc("in the object's own space");
  // The low limit stops at 0 where the high one starts, so a checked pair cannot cross.
  c.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit).Check([](const float& v) { return Within(v, -180, 0); });
  c.Field("highTwistLimit", &CharacterJoint::highTwistLimit).Check([](const float& v) { return Within(v, 0, 180); });
  c.Field("swing1Limit", &CharacterJoint::swing1Limit).Check([](const float& v) { return Within(v, 0, 180); });
  c.Field("swing2Limit", &CharacterJoint::swing2Limit).Check([](const float& v) { return Within(v, 0, 180); });
  c.Field("enableCollision", &CharacterJoint::enableCollision);
}

void CharacterJoint::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void CharacterJoint::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

}  // namespace engine
