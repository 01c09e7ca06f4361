#pragma once
// The Bullet side of PhysicsWorld: the records kept for each collider, body and joint,
// and the Bullet objects they own. Only platform/bullet includes this.
//
// Every collider is its own Bullet object unless a body takes it: a body is one
// btRigidBody whose shape is made of its solid colliders, or of its triggers when it
// has no solid one (a shape with one collider is that collider's shape, set off by
// its centre; with more, a compound). Triggers of a body that also has solid
// colliders ride along as objects of their own. Objects are added in the order their
// components join, which keeps every run of a scene the same.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class GameObject;
struct BodyState;
struct JointState;

// What a Bullet object's user index says its user pointer is.
enum BulletOwner : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

// The layers of a Bullet object's solid colliders and of its triggers, as bits in its
// second and third user indices: a sweep filters its candidates by them, as raw Bullet
// does by the broadphase's filter bits, without a visit to each collider's record.
inline int SolidLayers(const btCollisionObject& object) { return object.getUserIndex2(); }
inline int TriggerLayers(const btCollisionObject& object) { return object.getUserIndex3(); }

struct ColliderState {
  Collider* collider = nullptr;
  Handle handle;
  std::uint64_t sequence = 0;
  GameObject* owner = nullptr;
  BodyState* body = nullptr;  // the body it moves with; null for a static collider
  bool trigger = false;       // as built
  ColliderGeometry geometry;  // in the world, as last synced
  std::unique_ptr<btCollisionShape> shape;
  // Its own Bullet object: a static collider, or a trigger riding on a body.
  std::unique_ptr<btCollisionObject> own;
  btTransform in_body = btTransform::getIdentity();  // its placement in the body's object frame
  bool refused = false;  // a placement that is not finite has been reported
  std::size_t slot = 0;  // its index in PhysicsWorld::Impl::colliders
};

struct BodyState {
  Rigidbody* rb = nullptr;
  std::uint64_t sequence = 0;
  GameObject* owner = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderState*> colliders;  // attached, in creation order
  std::vector<ColliderState*> shaped;     // those the shape is made of, in compound order
  std::vector<ColliderState*> riders;     // triggers riding along as objects of their own
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // shapes still in use until the next rebuild
  btTransform offset = btTransform::getIdentity();          // the body's frame in its object's frame
  // The object's placement the body last matched; a transform within a hair of it has
  // not been moved (reading back what the step wrote gives rounding, not news).
  Vector3 synced_position;
  Quaternion synced_rotation;
  bool in_world = false;
  bool kinematic = false;      // as built
  bool dirty = false;          // its shape is to be rebuilt
  bool removed = false;        // its component has left; dropped from the list at the next sync
  bool moved_kinematic = false;  // MovePosition/MoveRotation waits for the step
  bool refused = false;
  int moving_index = -1;  // its place in the Bullet world's list of moving bodies
};

struct JointState {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  bool framed = false;
  bool refused = false;  // connected to its own body, and said so
  btTransform frame_a;  // in the joint's object frame
  btTransform frame_b;  // in the connected object's frame, or the world's
};

struct TriggerContact {
  std::uint64_t trigger_sequence = 0;
  std::uint64_t other_sequence = 0;
  ColliderState* trigger = nullptr;
  ColliderState* other = nullptr;

  friend bool operator<(const TriggerContact& a, const TriggerContact& b) {
    return a.trigger_sequence != b.trigger_sequence ? a.trigger_sequence < b.trigger_sequence
                                                     : a.other_sequence < b.other_sequence;
  }
  friend bool operator==(const TriggerContact& a, const TriggerContact& b) {
    return a.trigger_sequence == b.trigger_sequence && a.other_sequence == b.other_sequence;
  }
};

// Which pairs of objects are worth a look. Fixed rules only: a pair neither of whose
// objects carries a body, or two parts of one body, never meets.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Rules that can change between steps (layers, trigger flags) are checked for every
// pair in every step; a pair they rule out loses its contacts at once.
class LayerDispatcher : public btCollisionDispatcher {
 public:
  explicit LayerDispatcher(btCollisionConfiguration* configuration);
  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// Bullet's world with one more way to step: a frame cut into equal parts, each with its
// own collision pass and solve. Bullet's own substepping keeps a running remainder of
// time between calls; this one always covers the whole frame.
class PartedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void StepInParts(btScalar dt, int parts);
  // As Bullet's own, with each moving body's place in the list of moving bodies kept in
  // its BodyState, so that removing one needs no search of that list.
  void addRigidBody(btRigidBody* body) override;
  void removeRigidBody(btRigidBody* body) override;
};

struct ObjectEntry {
  BodyState* body = nullptr;
  std::vector<ColliderState*> colliders;  // in creation order
  // Moves not synced yet (Transform::MoveBits), left by queries that could not hit it.
  std::uint8_t waiting = 0;
};

struct PendingComponent {
  enum class Kind { Body, Collider, Joint };
  Kind kind;
  Handle handle;
  std::uint64_t sequence;
};

struct PhysicsWorld::Impl {
  explicit Impl(World& world);
  ~Impl();

  World& world;
  btDefaultCollisionConfiguration configuration;
  LayerDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PartedWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  btEmptyShape empty_shape;
  Vector3 gravity;

  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<BodyState>> bodies;  // in creation order
  std::vector<std::unique_ptr<JointState>> joints;
  std::unordered_map<const GameObject*, ObjectEntry> objects;  // looked up, never walked
  std::vector<PendingComponent> pending;
  std::vector<const GameObject*> waiting;  // objects whose entries wait, in the order they began to
  // Every layer a waiting entry is on, or more: a query that can hit none of them skips
  // the list. A body's layers can change while it waits; each change adds them here.
  int waiting_layers = 0;
  bool bodies_dirty = false;  // some body's shape is to be rebuilt
  bool bodies_removed = false;
  bool joints_dirty = false;
  std::vector<TriggerContact> contacts;  // sorted
  std::vector<Handle> delivery;          // scratch for callbacks
  std::vector<const btDbvtNode*> ray_stack;  // scratch for a ray's walk of the broadphase

  // Joining and leaving.
  void ProcessPending();
  void AddBody(Rigidbody& rb);
  void AddCollider(Collider& collider);
  void AddJoint(CharacterJoint& joint);
  void DestroyCollider(ColliderState& state);
  void DestroyBody(BodyState& state);
  void DropRemovedBodies();
  void DestroyJoint(JointState& state);
  BodyState* NearestBody(const GameObject& object) const;
  void Attach(ColliderState& state, BodyState* body);
  void RebuildBody(BodyState& body);
  void BuildOwnObject(ColliderState& state, bool rider);
  void RemoveOwnObject(ColliderState& state);
  void ApplySettings(BodyState& body);
  void MarkLayers(ColliderState& state);
  void BuildJoints();
  void ForgetContacts(const ColliderState& state);

  // Placements.
  void SyncMoved(int layer_mask);
  void SyncWaiting(int layer_mask);
  void Walk(GameObject& object, bool reparented, bool rescaled, int layer_mask);
  void SyncEntry(ObjectEntry& entry, bool rescaled);
  void SyncBody(BodyState& body);
  void SyncCollider(ColliderState& state, bool rescaled);
  void MarkDirty(BodyState& body);
  void WakeAround(const btVector3& min, const btVector3& max);
  void WriteBack();
  static bool SimulatedFinite(const btRigidBody& body, const btTransform& placed);
  void PutBack(BodyState& state);

  // The step.
  void Step(float dt);
  int PartsForJointedBodies() const;
  void ApplyDrag(float dt);
  void UpdateContacts();
  void Deliver(const TriggerContact& contact, bool enter);
  void DeliverTo(GameObject& object, Collider& other, bool enter);

  // Queries.
  ColliderState* ColliderAt(const btCollisionObject* object, int child) const;
  template <class Visit>
  void ForEachCollider(const btCollisionObject* object, Visit visit) const;
};

// Conversions between our types and Bullet's.
inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(Vector3 position, Quaternion rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace engine
