/*
 * Checks what enters a body's state and sends it to wherever that state currently lives. While
 * physics_ is set, velocity and placement are read from the simulation and written to it; while it
 * is null, the stored fields and the object's transform stand in. OnEnable asks the world to add
 * the body and OnDisable to remove it. Setters taking numbers pass them through Refuse first, so a
 * bad value is logged and the old one stays.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Empty means the mass is good. NaN fails both comparisons and so gets the message too. Describe
// and SetMass share this test, which keeps their ranges equal.
std::string MassProblem(float mass) {
  return mass >= physics_limits::kLightestMass && mass <= physics_limits::kHeaviestMass
             ? ""
             : "must lie between 0.001 and 1e6 kilograms";
}

}  // namespace

void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
  c.Field("mass", &Rigidbody::mass_)
      .Check([](const float& mass) { return MassProblem(mass); })
      .Doc("kilograms, from 0.001 to 1e6");
  // With no negative drag the divisor is at least 1, so drag slows a body without reversing it:
  // drag 2 and a step of 0.02 give 1 / 1.04, about 0.96.
  c.Field("drag", &Rigidbody::drag_).NonNegative().Doc("velocity × 1 / (1 + drag × step) each step");
  c.Field("angularDrag", &Rigidbody::angular_drag_).NonNegative().Doc("the same for the angular velocity");
  c.Field("useGravity", &Rigidbody::use_gravity_);
  c.Field("isKinematic", &Rigidbody::is_kinematic_).Doc("follows its transform instead of the simulation");
  c.Field("constraints", &Rigidbody::constraints_)
      .Check([](const int& bits) {
        // The known bits add up to 126: 48 passes, while 1 or 128 survives the mask and is
        // reported.
        return (bits & ~RigidbodyConstraints::kFreezeAll) == 0 ? "" : "has bits outside RigidbodyConstraints";
      })
      .Doc("frozen axes, RigidbodyConstraints bits");
  c.Field("velocity", &Rigidbody::velocity_)
      .Within(physics_limits::kFastestSpeed)
      .Doc("metres per second, at most 1e4 on each axis");
  c.Field("angularVelocity", &Rigidbody::angular_velocity_)
      .Within(physics_limits::kFastestTurn)
      .Doc("degrees per second about each world axis, at most 1e5");
}

// Returns the opposite of `ok`: callers pass the condition that must hold and leave on true,
// before storing anything.
bool Rigidbody::Refuse(bool ok, const char* what) const {
  if (!ok) Log::Error("Rigidbody on \"" + Owner().Path() + "\": " + what + "; the value is refused");
  return !ok;
}

void Rigidbody::SetMass(float mass) {
  if (Refuse(MassProblem(mass).empty(), "the mass must lie between 0.001 and 1e6 kilograms")) return;
  mass_ = mass;
  // Told after the field is set, because the call passes only the body and the new mass has to be
  // found there.
  if (physics_ != nullptr) physics_->SettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  if (Refuse(drag >= 0 && std::isfinite(drag), "the drag must be finite and 0 or more")) return;
  drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (Refuse(drag >= 0 && std::isfinite(drag), "the angular drag must be finite and 0 or more")) return;
  angular_drag_ = drag;
}

void Rigidbody::SetUseGravity(bool use) {
  use_gravity_ = use;
  if (physics_ != nullptr) physics_->SettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not stop a moving body, so this leaves before the velocities
  // are cleared.
  if (kinematic == is_kinematic_) return;
  is_kinematic_ = kinematic;
  velocity_ = Vector3::Zero();
  angular_velocity_ = Vector3::Zero();
  if (physics_ != nullptr) physics_->SettingsChanged(*this);
}

void Rigidbody::SetConstraints(int constraints) {
  if (Refuse((constraints & ~RigidbodyConstraints::kFreezeAll) == 0, "the constraints have unknown bits")) return;
  constraints_ = constraints;
  if (physics_ != nullptr) physics_->SettingsChanged(*this);
}

// Changes the three rotation bits (112) and keeps the position bits: 18, position X with rotation
// X, becomes 114 when freezing and 2 when releasing. Releasing also frees an axis frozen singly
// through SetConstraints.
void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::kFreezeRotation
                        : constraints_ & ~RigidbodyConstraints::kFreezeRotation);
}

Vector3 Rigidbody::Velocity() const { return physics_ != nullptr ? physics_->Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (Refuse(Finite(velocity), "the velocity must be finite")) return;
  velocity_ = velocity;
  if (physics_ != nullptr) physics_->SetVelocity(*this, velocity);
}

Vector3 Rigidbody::AngularVelocity() const {
  return physics_ != nullptr ? physics_->AngularVelocity(*this) : angular_velocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 degrees_per_second) {
  if (Refuse(Finite(degrees_per_second), "the angular velocity must be finite")) return;
  angular_velocity_ = degrees_per_second;
  if (physics_ != nullptr) physics_->SetAngularVelocity(*this, degrees_per_second);
}

// Outside the simulation a force is dropped; no field keeps it for later.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (Refuse(Finite(force), "the force must be finite")) return;
  if (physics_ != nullptr) physics_->AddForce(*this, force, mode);
}

Vector3 Rigidbody::Position() const {
  return physics_ != nullptr ? physics_->Position(*this) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
  return physics_ != nullptr ? physics_->Rotation(*this) : GetTransform().Rotation();
}

void Rigidbody::MovePosition(Vector3 position) {
  if (Refuse(Finite(position), "the position must be finite")) return;
  if (physics_ != nullptr) {
    physics_->MovePosition(*this, position);
  } else {
    // With no simulation to move the body, the transform is set at once.
    GetTransform().SetPosition(position);
  }
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (Refuse(std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
                 std::isfinite(rotation.w),
             "the rotation must be finite")) {
    return;
  }
  if (physics_ != nullptr) {
    physics_->MoveRotation(*this, rotation);
  } else {
    GetTransform().SetRotation(rotation);
  }
}

// A body outside the simulation counts as awake, and a Sleep asked for then is not remembered.
bool Rigidbody::IsSleeping() const { return physics_ != nullptr && physics_->IsSleeping(*this); }

void Rigidbody::Sleep() {
  if (physics_ != nullptr) physics_->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
  if (physics_ != nullptr) physics_->SetSleeping(*this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void Rigidbody::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

}  // namespace engine
