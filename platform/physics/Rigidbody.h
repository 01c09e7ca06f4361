#pragma once
// A rigid body: the object moves under gravity, velocity and contacts, and the physics
// step writes its placement back to the transform. The body takes the colliders on its
// object and on children that have no body of their own. A kinematic body does not
// move by itself: it follows its transform, and moving that transform teleports it
// (MovePosition sweeps it, pushing what it meets). Moving the transform of a dynamic
// body teleports it too, keeping its velocity.
//
// Angles are degrees: angular velocity is in degrees per second about each world axis.
// Values that are not finite, a mass of 0 or less and a drag below 0 are refused with
// an error in the log, so the simulation never holds them.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

// Axes the body may not move along or turn about, in world axes, combined with |.
struct RigidbodyConstraints {
  static constexpr int kNone = 0;
  static constexpr int kFreezePositionX = 1 << 1;
  static constexpr int kFreezePositionY = 1 << 2;
  static constexpr int kFreezePositionZ = 1 << 3;
  static constexpr int kFreezeRotationX = 1 << 4;
  static constexpr int kFreezeRotationY = 1 << 5;
  static constexpr int kFreezeRotationZ = 1 << 6;
  static constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
  static constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
  static constexpr int kFreezeAll = kFreezePosition | kFreezeRotation;
};

enum class ForceMode {
  Force,           // newtons, over the step: changes velocity by force / mass × step
  Acceleration,    // metres per second², over the step, whatever the mass
  Impulse,         // newton seconds, at once: changes velocity by impulse / mass
  VelocityChange,  // metres per second, at once
};

class Rigidbody : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody";
  static void Describe(ClassBuilder<Rigidbody>& c);

  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag: each step the velocity is multiplied by 1 / (1 + drag × step), for
  // any drag of 0 or more; angular drag the same for the angular velocity.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use);
  // Switching either way leaves the body at rest.
  bool IsKinematic() const { return is_kinematic_; }
  void SetIsKinematic(bool kinematic);
  int Constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  bool FreezeRotation() const { return (constraints_ & RigidbodyConstraints::kFreezeRotation) != 0; }
  void SetFreezeRotation(bool freeze);

  // Metres per second. Setting it wakes the body; a kinematic body keeps it unused.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 degrees_per_second);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  // The body's placement: its object's world position and rotation as the simulation
  // holds them.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // A kinematic body moves there by the next step as if it travelled (pushing dynamic
  // bodies on the way); a dynamic body is put there, keeping its velocity.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool Refuse(bool ok, const char* what) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  int constraints_ = RigidbodyConstraints::kNone;
  // The state between steps; kept current while simulated, so copies and scenes carry it.
  Vector3 velocity_;
  Vector3 angular_velocity_;
  PhysicsWorld* physics_ = nullptr;  // while in the simulation
  BodyState* state_ = nullptr;
};

}  // namespace engine
