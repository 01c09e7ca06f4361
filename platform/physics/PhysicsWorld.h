#pragma once
// The simulation behind one World's colliders, bodies and joints: made on first use
// (the first collider, body or query), owned by that World and gone with it. It runs
// in FramePhase::Physics, once per fixed step, after the step's FixedUpdate calls:
//   1. sync: components enabled or changed since, then every collider and body whose
//      transform (or an ancestor's) moved, as the world lists them;
//   2. drag, by our own rule (see Rigidbody::SetDrag);
//   3. one simulation step of 0.02 s;
//   4. bodies that moved write their placement back to their transforms;
//   5. trigger contacts that began and ended, as callbacks.
// Queries sync first too, so they see transforms as they stand (those of the layers they
// look at).
//
// Game code uses Physics and the components; this is their back end's face. It is
// implemented on Bullet in platform/bullet, which nothing else includes.

#include <memory>
#include <optional>

#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
enum class ForceMode;

class PhysicsWorld : public FrameSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(World& world) { return world.Service<PhysicsWorld>(); }

  void RunPhase(FramePhase phase, World& world) override;
  // Brings the simulation up to date with the components and transforms.
  void Sync();

  // Components join when enabled on an active object and leave when not. Leaving ends
  // its trigger contacts without callbacks.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void ShapeChanged(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void SettingsChanged(Rigidbody& body);  // mass, drag, gravity, kinematic, constraints
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);

  // Body state, for a body in the simulation.
  Vector3 Velocity(const Rigidbody& body) const;
  void SetVelocity(Rigidbody& body, Vector3 velocity);
  Vector3 AngularVelocity(const Rigidbody& body) const;  // degrees per second
  void SetAngularVelocity(Rigidbody& body, Vector3 degrees_per_second);
  void AddForce(Rigidbody& body, Vector3 force, ForceMode mode);
  Vector3 Position(const Rigidbody& body) const;
  Quaternion Rotation(const Rigidbody& body) const;
  void MovePosition(Rigidbody& body, Vector3 position);
  void MoveRotation(Rigidbody& body, Quaternion rotation);
  bool IsSleeping(const Rigidbody& body) const;
  void SetSleeping(Rigidbody& body, bool sleeping);

  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float max_distance, int layer_mask,
                                    TriggerHits triggers);
  std::optional<RaycastHit> Sweep(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                  float max_distance, int layer_mask, TriggerHits triggers);

  struct Impl;

 private:
  // As Sync, except that objects none of whose colliders is in `layer_mask` may wait
  // for a later one: a query cannot hit them, and the step syncs everything.
  void SyncFor(int layer_mask);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
