#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/bullet/BulletWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Bullet rounds a box's edges by its margin; this keeps casts within a few millimetres
// of the exact box while the solver keeps a little slack.
constexpr btScalar kBoxMargin = 0.01f;
// Bullet multiplies the two frictions of a contact: each side gets the root of the
// friction a contact should have, as the usual engines average 0.6 and 0.6.
constexpr btScalar kFriction = 0.7745967f;
// Below these for two seconds a body sleeps (metres and radians per second).
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;
constexpr float kDegrees = 57.2957795f;
// A step of 1/50 s is too coarse for a chain of light limbs: on an impact a forearm or a
// shin turns tens of degrees within one step, past its joint's limit before the limit
// even acts, and sinks into what it hit. While a jointed body moves, the step is solved
// in up to six parts, one for each half metre a second of its fastest body (a turn
// counts at the reach of a limb); each part needs few solver iterations. A body lying
// still takes one part, as every other body does.
constexpr int kMostJointedParts = 6;
constexpr btScalar kSpeedPerPart = 0.5f;  // metres per second
constexpr btScalar kLimbReach = 0.25f;    // metres: turning speed to speed
constexpr int kIterations = 20;
constexpr int kIterationsPerPart = 4;
// A joint whose two swing limits are both under this is a hinge about its twist axis
// (knees, elbows): Bullet holds its swing with two rows of their own, much stiffer than
// a narrow cone.
constexpr btScalar kHingeSwing = 0.05f;  // radians, about 3 degrees
// A limb's inertia about its own length is tiny, so a joint's impulse on it spins it past
// its limits within a step; jointed bodies turn as if twice as heavy.
constexpr btScalar kJointedInertia = 2;

// A body that moves farther in one step than its thinnest half would cross a thin wall
// or floor between two steps (a ragdoll's forearm in a fall): such a step sweeps a ball
// that fits inside the shape and stops at the first contact.
void SweepWhenFast(btRigidBody& body, bool kinematic) {
  const btCollisionShape* shape = body.getCollisionShape();
  if (kinematic || shape == nullptr || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
    body.setCcdMotionThreshold(0);
    return;
  }
  btVector3 min, max;
  shape->getAabb(btTransform::getIdentity(), min, max);
  const btVector3 half = (max - min) * 0.5f;
  const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
  body.setCcdMotionThreshold(thinnest);
  body.setCcdSweptSphereRadius(thinnest * 0.8f);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The casts check nothing, so the caller must know that the handle names a T. The result must be
// tested for null, as the component may be gone by now.
template <class T>
T* Resolve(Handle handle) {
  return static_cast<T*>(static_cast<Component*>(HandleTable::Resolve(handle)));
}

// Compares what fixes the size and form. A difference here means a new Bullet shape, while a
// difference in SamePlace alone can be met by moving the existing one.
bool SameShape(const ColliderGeometry& a, const ColliderGeometry& b) {
  return a.shape == b.shape && a.half_extents == b.half_extents && a.radius == b.radius &&
         a.half_segment == b.half_segment && a.axis == b.axis;
}

bool SamePlace(const ColliderGeometry& a, const ColliderGeometry& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// Gives null for Shape::None; AddCollider turns such colliders away before they get a state.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry) {
  switch (geometry.shape) {
    case ColliderGeometry::Shape::Box: {
      auto box = std::make_unique<btBoxShape>(ToBullet(geometry.half_extents));
      // The margin lies inside the box, so a thin box needs a smaller one: half extents of 0.5,
      // 0.004 and 0.5 give 0.002 instead of 0.01. A margin larger than a half extent would leave a
      // negative core.
      box->setMargin(std::min(kBoxMargin, std::min({geometry.half_extents.x, geometry.half_extents.y,
                                                     geometry.half_extents.z}) * 0.5f));
      return box;
    }
    case ColliderGeometry::Shape::Sphere: return std::make_unique<btSphereShape>(geometry.radius);
    case ColliderGeometry::Shape::Capsule: {
      // Bullet's capsule length runs between the centres of the two caps. A radius of 0.5 and a
      // half segment of 0.5 give a length of 1 and a capsule 2 tall.
      const btScalar length = geometry.half_segment * 2;
      // With no straight part left the two caps coincide, which is a sphere.
      if (length <= 0) return std::make_unique<btSphereShape>(geometry.radius);
      if (geometry.axis == 0) return std::make_unique<btCapsuleShapeX>(geometry.radius, length);
      if (geometry.axis == 2) return std::make_unique<btCapsuleShapeZ>(geometry.radius, length);
      // Bullet's plain capsule stands along y, so an axis other than 0 or 2 ends up here.
      return std::make_unique<btCapsuleShape>(geometry.radius, length);
    }
    case ColliderGeometry::Shape::None: break;
  }
  return nullptr;
}

// Scale is left out: the result must stay a rigid pose, since btTransform's inverse() is right
// only for those.
btTransform ObjectPose(const GameObject& object) {
  const Transform& transform = object.GetTransform();
  return Pose(transform.Position(), transform.Rotation());
}

// The layer bits of a Bullet object made of `colliders` (see SolidLayers).
void SetLayers(btCollisionObject& object, const std::vector<ColliderState*>& colliders) {
  unsigned solid = 0, triggers = 0;
  for (const ColliderState* collider : colliders) {
    (collider->trigger ? triggers : solid) |= 1u << collider->owner->Layer();
  }
  object.setUserIndex2(static_cast<int>(solid));
  object.setUserIndex3(static_cast<int>(triggers));
}

// The flag is set by BuildOwnObject for a trigger's own object, and by RebuildBody for a body that
// has triggers but no solid colliders.
bool IsTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The layer a Bullet object collides as: its collider's object's, or for a body made
// of several colliders the body's object's.
int LayerOf(const btCollisionObject* object) {
  // The user index tells which type the user pointer holds, so it has to be tested before the
  // cast. Anything but kOwnerCollider is taken to be a BodyState.
  if (object->getUserIndex() == kOwnerCollider) {
    return static_cast<const ColliderState*>(object->getUserPointer())->owner->Layer();
  }
  const auto* body = static_cast<const BodyState*>(object->getUserPointer());
  return body->shaped.size() == 1 ? body->shaped.front()->owner->Layer() : body->owner->Layer();
}

// Null means a static collider. A trigger riding on a body gives that body, which lets PairFilter
// tell when two objects belong together.
const BodyState* BodyOf(const btCollisionObject* object) {
  if (object->getUserIndex() == kOwnerBody) return static_cast<const BodyState*>(object->getUserPointer());
  return static_cast<const ColliderState*>(object->getUserPointer())->body;
}

// The algorithm lives in memory from the dispatcher's pool, so it is destroyed by hand and then
// given back. Its contact manifolds go with it, and UpdateContacts no longer finds the pair
// touching.
void FreeAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
  if (pair.m_algorithm == nullptr) return;
  pair.m_algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
  pair.m_algorithm = nullptr;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Nothing changes between two resting objects; the rules wait until one moves.
  if (!a->isActive() && !b->isActive()) return;
  // Layers are looked up on each pass instead of when the pair forms, so a change to the layer
  // rules takes hold without adding objects again. Freeing the algorithm drops contacts made under
  // the old rules.
  if ((IsTriggerObject(a) && IsTriggerObject(b)) || !Physics::LayersCollide(LayerOf(a), LayerOf(b))) {
    FreeAlgorithm(pair, dispatcher);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// --- Filters ---------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  // Decides whether Bullet keeps a pair of overlapping bounds at all. The answer is given when the
  // pair forms, so a change of body or of an empty shape needs the object removed and added again,
  // as RebuildBody does.
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const BodyState* body_a = BodyOf(a);
  const BodyState* body_b = BodyOf(b);
  // Both are static colliders, which have nothing to tell each other, triggers included.
  if (body_a == nullptr && body_b == nullptr) return false;
  // A body must not meet the triggers riding on it, nor those triggers one another.
  if (body_a == body_b) return false;
  // A body with no collider has nothing to meet with.
  const auto shapeless = [](const btCollisionObject* o) {
    return o->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
  };
  return !shapeless(a) && !shapeless(b);
}

LayerDispatcher::LayerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
  setNearCallback(NearCallback);
}

// Asked by Bullet's default near callback, so it comes after the trigger and layer tests in
// NearCallback.
bool LayerDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
  if (!body0->isActive() && !body1->isActive()) return false;
  // This is where joined bodies are kept from colliding: addConstraint enters them in each other's
  // ignore lists when the joint does not enable collision. Both sides are asked.
  if (!body0->checkCollideWith(body1) || !body1->checkCollideWith(body0)) return false;
  // Two immovable solids have nothing to settle; a trigger still wants to know.
  return !(body0->isStaticOrKinematicObject() && body1->isStaticOrKinematicObject() && !IsTriggerObject(body0) &&
           !IsTriggerObject(body1));
}

// --- Making and ending -----------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& world_) : world(world_), gravity(Physics::Gravity()) {
  dynamics.setGravity(ToBullet(gravity));
  // Twice Bullet's default: a ragdoll's chain of joints holds together through the
  // impact of a fall; fewer let a limb come apart from its joint for a few steps.
  dynamics.getSolverInfo().m_numIterations = kIterations;
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  // Resting and static objects keep their bounds; what moves updates its own.
  dynamics.setForceUpdateAllAabbs(false);
  world.TrackTransformMoves();
}

// Bullet holds raw pointers to these. Constraints leave first because they refer to the bodies,
// and nothing may still be in the world when the states free it.
PhysicsWorld::Impl::~Impl() {
  for (auto& joint : joints) {
    if (joint->constraint) dynamics.removeConstraint(joint->constraint.get());
  }
  for (auto& body : bodies) {
    if (body->in_world) dynamics.removeRigidBody(body->body.get());
  }
  for (auto& state : colliders) {
    if (state->own) dynamics.removeCollisionObject(state->own.get());
  }
}

// Registering for the Physics phase is what brings the calls to RunPhase.
PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  world.AddSystem(FramePhase::Physics, this);
}

PhysicsWorld::~PhysicsWorld() {
  impl_->world.RemoveSystem(this);
  impl_->DropRemovedBodies();
  for (auto& state : impl_->colliders) {
    state->collider->physics_ = nullptr;
    state->collider->state_ = nullptr;
  }
  for (auto& state : impl_->bodies) {
    state->rb->physics_ = nullptr;
    state->rb->state_ = nullptr;
  }
  for (auto& state : impl_->joints) {
    state->joint->physics_ = nullptr;
    state->joint->state_ = nullptr;
  }
}

// Nothing is built yet: the component waits for ProcessPending. The queue keeps a handle, not a
// pointer, as the component may end before then.
void PhysicsWorld::Add(Collider& collider) {
  collider.physics_ = this;
  impl_->pending.push_back({PendingComponent::Kind::Collider, collider.GetHandle(), collider.Sequence()});
}

void PhysicsWorld::Add(Rigidbody& body) {
  body.physics_ = this;
  impl_->pending.push_back({PendingComponent::Kind::Body, body.GetHandle(), body.Sequence()});
}

void PhysicsWorld::Add(CharacterJoint& joint) {
  joint.physics_ = this;
  impl_->pending.push_back({PendingComponent::Kind::Joint, joint.GetHandle(), joint.Sequence()});
}

// A pending entry may stay: joining skips a component that is gone, disabled or already
// in, so leaving costs no search of the waiting list.
void PhysicsWorld::Remove(Collider& collider) {
  if (collider.state_ != nullptr) impl_->DestroyCollider(*collider.state_);
  collider.physics_ = nullptr;
}

void PhysicsWorld::Remove(Rigidbody& body) {
  if (body.state_ != nullptr) impl_->DestroyBody(*body.state_);
  body.physics_ = nullptr;
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
  if (joint.state_ != nullptr) impl_->DestroyJoint(*joint.state_);
  joint.physics_ = nullptr;
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  ColliderState* state = collider.state_;
  if (state == nullptr) return;  // still waiting to join: it is built as it stands then
  // On a body the collider may be part of a shared shape, so the whole body is rebuilt at the next
  // Sync. A static collider has a Bullet object of its own and is replaced at once.
  if (state->body != nullptr) {
    impl_->MarkDirty(*state->body);
  } else {
    // Rebuilt in place, so that its trigger contacts go on.
    state->geometry = collider.Geometry();
    state->trigger = collider.IsTrigger();
    impl_->BuildOwnObject(*state, false);
  }
}

void PhysicsWorld::Impl::ProcessPending() {
  DropRemovedBodies();
  if (pending.empty()) return;
  std::vector<PendingComponent> batch;
  batch.swap(pending);
  std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
  // Bodies first, so that colliders joining with them attach at once.
  for (PendingComponent::Kind kind : {PendingComponent::Kind::Body, PendingComponent::Kind::Collider,
                                      PendingComponent::Kind::Joint}) {
    for (const PendingComponent& entry : batch) {
      if (entry.kind != kind) continue;
      Component* component = Resolve<Component>(entry.handle);
      if (component == nullptr || !component->IsActiveAndEnabled()) continue;
      switch (kind) {
        case PendingComponent::Kind::Body: AddBody(static_cast<Rigidbody&>(*component)); break;
        case PendingComponent::Kind::Collider: AddCollider(static_cast<Collider&>(*component)); break;
        case PendingComponent::Kind::Joint: AddJoint(static_cast<CharacterJoint&>(*component)); break;
      }
    }
  }
}

// The object itself comes first, then its ancestors. With bodies on a root and on its child, a
// collider on the grandchild goes to the child's. Null means the collider is static.
BodyState* PhysicsWorld::Impl::NearestBody(const GameObject& object) const {
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    const auto it = objects.find(at);
    if (it != objects.end() && it->second.body != nullptr) return it->second.body;
  }
  return nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (rb.state_ != nullptr) return;
  auto owned = std::make_unique<BodyState>();
  BodyState& state = *owned;
  state.rb = &rb;
  state.sequence = rb.Sequence();
  state.owner = &rb.Owner();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &empty_shape);
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  state.body = std::make_unique<btRigidBody>(info);
  state.body->setUserIndex(kOwnerBody);
  state.body->setUserPointer(&state);
  state.body->setLinearVelocity(ToBullet(rb.velocity_));
  state.body->setAngularVelocity(ToBullet(rb.angular_velocity_ / kDegrees));
  state.kinematic = rb.is_kinematic_;
  rb.state_ = &state;
  const auto at = std::upper_bound(bodies.begin(), bodies.end(), state.sequence,
                                   [](std::uint64_t s, const auto& b) { return s < b->sequence; });
  bodies.insert(at, std::move(owned));
  objects[state.owner].body = &state;
  state.owner->MarkMirrored();
  MarkDirty(state);

  // Colliders already in the simulation on this object or below, that have no nearer
  // body, move with it from now on.
  std::vector<ColliderState*> taken;
  const auto gather = [&](auto& self, const GameObject& object) -> void {
    const auto it = objects.find(&object);
    if (it != objects.end()) {
      if (&object != state.owner && it->second.body != nullptr) return;
      for (ColliderState* collider : it->second.colliders) taken.push_back(collider);
    }
    for (const GameObject* child : object.Children()) self(self, *child);
  };
  gather(gather, *state.owner);
  for (ColliderState* collider : taken) Attach(*collider, &state);
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  if (collider.state_ != nullptr) return;
  const ColliderGeometry geometry = collider.Geometry();
  if (geometry.shape == ColliderGeometry::Shape::None) return;
  auto owned = std::make_unique<ColliderState>();
  ColliderState& state = *owned;
  state.collider = &collider;
  state.handle = collider.GetHandle();
  state.sequence = collider.Sequence();
  state.owner = &collider.Owner();
  state.geometry = geometry;
  state.trigger = collider.IsTrigger();
  collider.state_ = &state;
  state.slot = colliders.size();
  colliders.push_back(std::move(owned));
  auto& list = objects[state.owner].colliders;
  state.owner->MarkMirrored();
  list.insert(std::upper_bound(list.begin(), list.end(), state.sequence,
                               [](std::uint64_t s, const ColliderState* c) { return s < c->sequence; }),
              &state);
  Attach(state, NearestBody(*state.owner));
}

// Moves a collider to `body` (null: static) from wherever it was.
void PhysicsWorld::Impl::Attach(ColliderState& state, BodyState* body) {
  // Already where it belongs. A new static collider also has a null body but no Bullet object yet,
  // so it must go on to get one.
  if (state.body == body && (body != nullptr || state.own)) return;
  if (state.body != nullptr) {
    BodyState& old = *state.body;
    std::erase(old.colliders, &state);
    std::erase(old.riders, &state);
    // The old body's Bullet shape still points at this one. It is parked with that body until
    // RebuildBody has let go of it.
    if (state.shape) old.retired.push_back(std::move(state.shape));
    MarkDirty(old);
  }
  RemoveOwnObject(state);
  state.body = body;
  // A static collider is in the world when this returns. One on a body has no Bullet presence
  // until that body is rebuilt.
  if (body == nullptr) {
    BuildOwnObject(state, false);
    return;
  }
  auto& list = body->colliders;
  list.insert(std::upper_bound(list.begin(), list.end(), state.sequence,
                               [](std::uint64_t s, const ColliderState* c) { return s < c->sequence; }),
              &state);
  MarkDirty(*body);
}

// Two flags go up together: one names the body, the other tells Sync that looking through the
// bodies is worthwhile. With the first alone the rebuild would not happen.
void PhysicsWorld::Impl::MarkDirty(BodyState& body) {
  body.dirty = true;
  bodies_dirty = true;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& state) {
  if (!state.own) return;
  dynamics.removeCollisionObject(state.own.get());
  state.own.reset();
}

// A collider's own Bullet object: static, or a trigger riding on its body.
void PhysicsWorld::Impl::BuildOwnObject(ColliderState& state, bool rider) {
  btVector3 old_min, old_max;
  const bool had = static_cast<bool>(state.own);
  if (had) {
    state.own->getCollisionShape()->getAabb(state.own->getWorldTransform(), old_min, old_max);
    dynamics.removeCollisionObject(state.own.get());
  }
  if (state.shape && state.body != nullptr) state.body->retired.push_back(std::move(state.shape));
  state.shape = MakeShape(state.geometry);
  state.own = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *state.own;
  object.setCollisionShape(state.shape.get());
  object.setWorldTransform(Pose(state.geometry.position, state.geometry.rotation));
  object.setFriction(kFriction);
  object.setUserIndex(kOwnerCollider);
  object.setUserPointer(&state);
  SetLayers(object, {&state});
  int flags = rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (state.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // A static object wakes nothing and is woken by nothing; what moves near it is awake.
  object.forceActivationState(rider && state.body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
  dynamics.addCollisionObject(&object);
  btVector3 min, max;
  state.shape->getAabb(object.getWorldTransform(), min, max);
  if (had) {
    min.setMin(old_min);
    max.setMax(old_max);
  }
  if (!rider) WakeAround(min, max);
}

void PhysicsWorld::Impl::RebuildBody(BodyState& state) {
  state.dirty = false;
  btRigidBody& body = *state.body;
  for (auto& joint : joints) {
    if ((joint->a == &state || joint->b == &state) && joint->constraint) {
      dynamics.removeConstraint(joint->constraint.get());
      joint->constraint.reset();
      joints_dirty = true;
    }
  }
  if (state.in_world) dynamics.removeRigidBody(&body);

  std::vector<ColliderState*> solids, triggers;
  for (ColliderState* collider : state.colliders) {
    collider->trigger = collider->collider->IsTrigger();
    collider->geometry = collider->collider->Geometry();
    (collider->trigger ? triggers : solids).push_back(collider);
  }
  state.shaped = solids.empty() ? triggers : solids;
  const btTransform object_pose = ObjectPose(*state.owner);
  const btTransform to_object = object_pose.inverse();
  for (ColliderState* collider : state.shaped) {
    RemoveOwnObject(*collider);
    if (collider->shape) state.retired.push_back(std::move(collider->shape));
    collider->shape = MakeShape(collider->geometry);
    collider->in_body = to_object * Pose(collider->geometry.position, collider->geometry.rotation);
  }
  // The old shapes are out of the world once the body is; now they can go.
  state.compound.reset();
  state.retired.clear();
  btCollisionShape* shape = &empty_shape;
  state.offset.setIdentity();
  if (state.shaped.size() == 1) {
    shape = state.shaped.front()->shape.get();
    state.offset = state.shaped.front()->in_body;
  } else if (state.shaped.size() > 1) {
    state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.shaped.size()));
    for (ColliderState* collider : state.shaped) state.compound->addChildShape(collider->in_body, collider->shape.get());
    shape = state.compound.get();
  }
  body.setCollisionShape(shape);
  SetLayers(body, state.shaped);
  waiting_layers |= SolidLayers(body) | TriggerLayers(body);
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (solids.empty() && !triggers.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  const btTransform placed = object_pose * state.offset;
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  state.synced_position = state.owner->GetTransform().Position();
  state.synced_rotation = state.owner->GetTransform().Rotation();
  ApplySettings(state);
  dynamics.addRigidBody(&body);
  state.in_world = true;
  body.activate(true);

  // Triggers of a body with solid colliders ride along as objects of their own.
  state.riders.clear();
  if (!solids.empty()) {
    state.riders = triggers;
    for (ColliderState* collider : triggers) {
      collider->in_body = to_object * Pose(collider->geometry.position, collider->geometry.rotation);
      BuildOwnObject(*collider, true);
    }
  }
}

void PhysicsWorld::Impl::ApplySettings(BodyState& state) {
  btRigidBody& body = *state.body;
  const Rigidbody& rb = *state.rb;
  const bool was_kinematic = state.kinematic;
  state.kinematic = rb.is_kinematic_;
  if (state.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
    if (state.owner->GetComponent<CharacterJoint>() != nullptr) inertia *= kJointedInertia;
    body.setMassProps(rb.mass_, inertia);
  }
  // Never flagged static, even with no mass: every body stays on the simulation's list
  // of moving bodies, so switching it between kinematic and dynamic needs no re-adding.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (state.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  if (was_kinematic != state.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.use_gravity_ && !state.kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
  body.setDamping(0, 0);
  const int c = rb.constraints_;
  const auto free = [c](int bit) { return (c & bit) != 0 ? btScalar(0) : btScalar(1); };
  body.setLinearFactor({free(RigidbodyConstraints::kFreezePositionX), free(RigidbodyConstraints::kFreezePositionY),
                        free(RigidbodyConstraints::kFreezePositionZ)});
  body.setAngularFactor({free(RigidbodyConstraints::kFreezeRotationX), free(RigidbodyConstraints::kFreezeRotationY),
                         free(RigidbodyConstraints::kFreezeRotationZ)});
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  SweepWhenFast(body, state.kinematic);
  body.activate(true);
}

void PhysicsWorld::Impl::MarkLayers(ColliderState& state) {
  if (state.own) SetLayers(*state.own, {&state});
  BodyState* body = state.body;
  if (body == nullptr || body->dirty) return;  // a rebuild sets them
  if (std::find(body->shaped.begin(), body->shaped.end(), &state) != body->shaped.end()) {
    SetLayers(*body->body, body->shaped);
    waiting_layers |= SolidLayers(*body->body) | TriggerLayers(*body->body);
  }
}

void PhysicsWorld::SettingsChanged(Rigidbody& body) {
  // A body still waiting needs nothing, as its settings are read when it is built.
  if (body.state_ != nullptr) impl_->ApplySettings(*body.state_);
}

// Records the joint and leaves the constraint to BuildJoints, since either body may not be ready
// yet.
void PhysicsWorld::Impl::AddJoint(CharacterJoint& joint) {
  if (joint.state_ != nullptr) return;
  auto state = std::make_unique<JointState>();
  state->joint = &joint;
  joint.state_ = state.get();
  joints.push_back(std::move(state));
  joints_dirty = true;
}

void PhysicsWorld::Impl::BuildJoints() {
  joints_dirty = false;
  for (auto& owned : joints) {
    JointState& state = *owned;
    if (state.constraint) continue;
    const CharacterJoint& joint = *state.joint;
    const auto it = objects.find(&joint.Owner());
    BodyState* a = it != objects.end() ? it->second.body : nullptr;
    const Rigidbody* connected = joint.connectedBody.Get();
    BodyState* b = connected != nullptr ? connected->state_ : nullptr;
    // Waits until both bodies are in the simulation.
    if (a == nullptr || a->dirty || (connected != nullptr && (b == nullptr || b->dirty))) continue;
    if (b == a) {
      if (!state.refused) {
        Log::Error("CharacterJoint on \"" + joint.Owner().Path() +
                   "\": it is connected to its own body; it holds nothing");
      }
      state.refused = true;
      continue;
    }
    state.refused = false;
    state.a = a;
    state.b = b;
    if (!state.framed) {
      // The joint's frame: x along the twist axis, y along the swing axis.
      const Transform& own = joint.GetTransform();
      const Vector3 twist = own.TransformDirection(joint.axis).Normalized();
      Vector3 swing = own.TransformDirection(joint.swingAxis);
      swing = (swing - twist * Vector3::Dot(swing, twist)).Normalized();
      if (twist == Vector3::Zero() || swing == Vector3::Zero()) {
        Log::Warning("CharacterJoint on \"" + joint.Owner().Path() + "\": its axes must be apart and not zero");
        continue;
      }
      const Vector3 third = Vector3::Cross(twist, swing);
      const btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
      const btTransform frame(basis, ToBullet(own.TransformPoint(joint.anchor)));
      // The twist range is centred on the frame of the connected side.
      const float middle = (joint.lowTwistLimit + joint.highTwistLimit) * 0.5f / kDegrees;
      const btTransform centred = frame * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
      state.frame_a = ObjectPose(joint.Owner()).inverse() * frame;
      state.frame_b = b != nullptr ? ObjectPose(*b->owner).inverse() * centred : centred;
      state.framed = true;
    }
    const btTransform in_a = a->offset.inverse() * state.frame_a;
    if (b != nullptr) {
      const btTransform in_b = b->offset.inverse() * state.frame_b;
      state.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, in_a, in_b);
    } else {
      state.constraint = std::make_unique<btConeTwistConstraint>(*a->body, in_a);
    }
    const float twist_span = (joint.highTwistLimit - joint.lowTwistLimit) * 0.5f / kDegrees;
    state.constraint->setFixThresh(kHingeSwing);
    state.constraint->setLimit(std::max(joint.swing2Limit / kDegrees, 0.01f),
                               std::max(joint.swing1Limit / kDegrees, 0.01f), std::max(twist_span, 0.01f));
    dynamics.addConstraint(state.constraint.get(), !joint.enableCollision);
  }
}

void PhysicsWorld::Impl::DestroyJoint(JointState& state) {
  if (state.constraint) dynamics.removeConstraint(state.constraint.get());
  state.joint->state_ = nullptr;
  // Frees the state that the reference names, so this has to come last.
  std::erase_if(joints, [&](const auto& owned) { return owned.get() == &state; });
}

// Contacts hold raw pointers to collider states, so they must go before a state does. No exit is
// delivered for a contact dropped this way.
void PhysicsWorld::Impl::ForgetContacts(const ColliderState& state) {
  std::erase_if(contacts, [&](const TriggerContact& c) { return c.trigger == &state || c.other == &state; });
}

void PhysicsWorld::Impl::DestroyCollider(ColliderState& state) {
  ForgetContacts(state);
  RemoveOwnObject(state);
  if (state.body != nullptr) {
    std::erase(state.body->colliders, &state);
    std::erase(state.body->shaped, &state);
    std::erase(state.body->riders, &state);
    if (state.shape) state.body->retired.push_back(std::move(state.shape));
    MarkDirty(*state.body);
  }
  auto& list = objects[state.owner].colliders;
  std::erase(list, &state);
  if (list.empty() && objects[state.owner].body == nullptr) objects.erase(state.owner);
  state.collider->state_ = nullptr;
  // Their order means nothing: the last takes the freed slot.
  const std::size_t slot = state.slot;
  colliders[slot] = std::move(colliders.back());
  colliders[slot]->slot = slot;
  colliders.pop_back();
}

void PhysicsWorld::Impl::DestroyBody(BodyState& state) {
  for (auto& joint : joints) {
    if (joint->a != &state && joint->b != &state) continue;
    if (joint->constraint) dynamics.removeConstraint(joint->constraint.get());
    joint->constraint.reset();
    joint->a = joint->b = nullptr;
    joints_dirty = true;
  }
  if (state.in_world) dynamics.removeRigidBody(state.body.get());
  objects[state.owner].body = nullptr;
  // Its colliders join again on their own, with the next body up or as static ones.
  for (ColliderState* collider : std::vector<ColliderState*>(state.colliders)) {
    Collider& component = *collider->collider;
    DestroyCollider(*collider);
    pending.push_back({PendingComponent::Kind::Collider, component.GetHandle(), component.Sequence()});
  }
  if (objects[state.owner].colliders.empty()) objects.erase(state.owner);
  state.rb->velocity_ = FromBullet(state.body->getLinearVelocity());
  state.rb->angular_velocity_ = FromBullet(state.body->getAngularVelocity()) * kDegrees;
  state.rb->state_ = nullptr;
  // Left in the list, out of the simulation, until the next sync drops every removed
  // body in one pass: the list keeps its order without a search and a shift per body.
  state.removed = true;
  state.in_world = false;
  state.dirty = false;
  bodies_removed = true;
}

void PhysicsWorld::Impl::DropRemovedBodies() {
  if (!bodies_removed) return;
  bodies_removed = false;
  std::erase_if(bodies, [](const auto& owned) { return owned->removed; });
}

// --- Placements ------------------------------------------------------------------------

void PhysicsWorld::Sync() { SyncFor(LayerMask::kEverything); }

void PhysicsWorld::SyncFor(int layer_mask) {
  Impl& w = *impl_;
  w.ProcessPending();
  w.SyncMoved(layer_mask);
  if (w.bodies_dirty) {
    w.bodies_dirty = false;
    for (auto& body : w.bodies) {
      if (body->dirty) w.RebuildBody(*body);
    }
  }
  if (w.joints_dirty) w.BuildJoints();
  if (const Vector3 gravity = Physics::Gravity(); !(gravity == w.gravity)) {
    w.gravity = gravity;
    w.dynamics.setGravity(ToBullet(gravity));
    for (auto& body : w.bodies) w.ApplySettings(*body);
  }
}

void PhysicsWorld::Impl::SyncMoved(int layer_mask) {
  if (!waiting.empty()) SyncWaiting(layer_mask);
  if (!world.HasMovedTransforms()) return;
  world.DrainMovedTransforms([this, layer_mask](Transform& transform) {
    // A moved ancestor's walk covers this one.
    for (const Transform* up = transform.Parent(); up != nullptr; up = up->Parent()) {
      if (up->PendingMoves() != 0) return;
    }
    Walk(transform.Owner(), false, false, layer_mask);
  });
}

namespace {

// The layers a query must look at to hit an object's colliders or its body.
int EntryLayers(const GameObject& object, const ObjectEntry& entry) {
  int layers = entry.colliders.empty() ? 0 : LayerMask::Of({object.Layer()});
  if (entry.body != nullptr) layers |= SolidLayers(*entry.body->body) | TriggerLayers(*entry.body->body);
  return layers;
}

// Whether a sync for `layer_mask` may leave an entry on `layers` waiting: a query that can
// hit none of them may, but not the full sync before a step, which also takes the entries
// no query can hit (a body without colliders).
bool MayWait(int layers, int layer_mask) { return layer_mask != LayerMask::kEverything && (layers & layer_mask) == 0; }

}  // namespace

void PhysicsWorld::Impl::SyncWaiting(int layer_mask) {
  if (MayWait(waiting_layers, layer_mask)) return;
  int left = 0;
  std::erase_if(waiting, [&](const GameObject* object) {
    const auto it = objects.find(object);
    if (it == objects.end() || it->second.waiting == 0) return true;
    const int layers = EntryLayers(*object, it->second);
    if (MayWait(layers, layer_mask)) {
      left |= layers;
      return false;
    }
    SyncEntry(it->second, (it->second.waiting & Transform::kMovedScale) != 0);
    return true;
  });
  waiting_layers = left;
}

void PhysicsWorld::Impl::SyncEntry(ObjectEntry& entry, bool rescaled) {
  entry.waiting = 0;
  if (entry.body != nullptr) SyncBody(*entry.body);
  for (ColliderState* collider : entry.colliders) SyncCollider(*collider, rescaled);
}

void PhysicsWorld::Impl::Walk(GameObject& object, bool reparented, bool rescaled, int layer_mask) {
  if (!object.ActiveInHierarchy()) return;
  const std::uint8_t moves = object.GetTransform().PendingMoves();
  reparented = reparented || (moves & Transform::kMovedParent) != 0;
  rescaled = rescaled || (moves & Transform::kMovedScale) != 0;
  const auto it = objects.find(&object);
  if (it != objects.end()) {
    ObjectEntry& entry = it->second;
    if (reparented) {
      for (ColliderState* collider : std::vector<ColliderState*>(entry.colliders)) {
        Attach(*collider, NearestBody(object));
      }
    }
    if ((moves & Transform::kMovedLayer) != 0) {
      for (ColliderState* collider : entry.colliders) MarkLayers(*collider);
    }
    if (const int layers = EntryLayers(object, entry); MayWait(layers, layer_mask)) {
      if (entry.waiting == 0) waiting.push_back(&object);
      waiting_layers |= layers;
      entry.waiting |= Transform::kMovedPlacement | (rescaled ? Transform::kMovedScale : 0);
    } else {
      SyncEntry(entry, rescaled || (entry.waiting & Transform::kMovedScale) != 0);
    }
  }
  for (GameObject* child : object.Children()) {
    if (child->MirroredBelow()) Walk(*child, reparented, rescaled, layer_mask);
  }
}

void PhysicsWorld::Impl::SyncBody(BodyState& state) {
  if (state.dirty) return;  // rebuilt from where it stands
  const Transform& transform = state.owner->GetTransform();
  const Vector3 position = transform.Position();
  const Quaternion rotation = transform.Rotation();
  const float reach = 1e-6f * std::max(1.0f, state.synced_position.Magnitude());
  const Quaternion q = state.synced_rotation;
  const bool turned = std::min(std::fabs(rotation.x - q.x) + std::fabs(rotation.y - q.y) + std::fabs(rotation.z - q.z) +
                                   std::fabs(rotation.w - q.w),
                               std::fabs(rotation.x + q.x) + std::fabs(rotation.y + q.y) + std::fabs(rotation.z + q.z) +
                                   std::fabs(rotation.w + q.w)) > 4e-6f;
  if ((position - state.synced_position).SqrMagnitude() <= reach * reach && !turned) return;
  if (!Finite(position) || !Finite(rotation)) {
    if (!state.refused) Log::Error("Rigidbody on \"" + state.owner->Path() + "\": its placement is not finite; the body stays where it was");
    state.refused = true;
    // Its transform too, so that nothing reads the bad placement.
    Transform& placed = state.owner->GetTransform();
    placed.SetPosition(state.synced_position);
    placed.SetRotation(state.synced_rotation);
    return;
  }
  state.refused = false;
  state.synced_position = position;
  state.synced_rotation = rotation;
  // Moving the transform teleports the body: no velocity comes of it, and a dynamic
  // body keeps the one it had.
  const btTransform placed = Pose(position, rotation) * state.offset;
  btRigidBody& body = *state.body;
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  state.moved_kinematic = false;
  body.activate(true);
  dynamics.updateSingleAabb(&body);
}

void PhysicsWorld::Impl::SyncCollider(ColliderState& state, bool rescaled) {
  BodyState* body = state.body;
  if (body != nullptr && !body->dirty && state.owner == body->owner && !rescaled) {
    // On its body's own object it moves with the body, turned as the object is and
    // set off by its centre: its place follows from the body's, which costs less than
    // reading the transforms again.
    state.geometry.rotation = body->synced_rotation;
    // With the object at (10, 0, 0), not turned, and the centre 1 above it, the collider is at
    // (10, 1, 0).
    state.geometry.position = body->synced_position + body->synced_rotation * FromBullet(state.in_body.getOrigin());
    if (state.own) {
      state.own->setWorldTransform(Pose(state.geometry.position, state.geometry.rotation));
      state.own->forceActivationState(ACTIVE_TAG);
      dynamics.updateSingleAabb(state.own.get());
    }
    return;
  }
  const ColliderGeometry geometry = state.collider->Geometry();
  if (SameShape(geometry, state.geometry) && SamePlace(geometry, state.geometry)) return;
  if (!geometry.IsFinite()) {
    // A body reports its own placement; its colliders stay silent.
    if (!state.refused && state.body == nullptr) Log::Error(std::string(state.collider->Type().name) + " on \"" + state.owner->Path() +
                                   "\": its placement is not finite; the collider stays where it was");
    state.refused = true;
    return;
  }
  state.refused = false;
  // Must be worked out before the next line overwrites the old geometry.
  const bool resized = !SameShape(geometry, state.geometry);
  state.geometry = geometry;
  const bool shaped = body != nullptr && std::find(body->shaped.begin(), body->shaped.end(), &state) != body->shaped.end();
  if (shaped) {
    // A new size changes the inertia and perhaps the centre too, so the body is rebuilt as a
    // whole.
    if (resized) {
      MarkDirty(*body);
      return;
    }
    if (state.owner == body->owner) return;  // its place in the body only changes with its shape
    const btTransform in_body = ObjectPose(*body->owner).inverse() * Pose(geometry.position, geometry.rotation);
    // When the whole body moves, rounding alone shifts this pose a little. Shifts up to 0.00001
    // metres and tiny turns are ignored; the dot product is near 1 or -1 for equal rotations,
    // hence the inner fabs.
    const bool moved = in_body.getOrigin().distance2(state.in_body.getOrigin()) > 1e-10f ||
                       std::fabs(std::fabs(in_body.getRotation().dot(state.in_body.getRotation())) - 1) > 1e-7f;
    if (!moved) return;
    state.in_body = in_body;
    if (body->compound) {
      // The child's index in the compound is its place in `shaped`.
      const auto index = std::find(body->shaped.begin(), body->shaped.end(), &state) - body->shaped.begin();
      body->compound->updateChildTransform(static_cast<int>(index), in_body);
    } else {
      body->offset = in_body;
      body->synced_position = Vector3(INFINITY, 0, 0);  // placed again by SyncBody
      SyncBody(*body);
    }
    return;
  }
  // Attached to a body that has not been rebuilt yet; the rebuild reads the geometry again.
  if (!state.own) return;
  if (resized) {
    BuildOwnObject(state, body != nullptr);
    return;
  }
  btCollisionObject& object = *state.own;
  btVector3 old_min, old_max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), old_min, old_max);
  object.setWorldTransform(Pose(geometry.position, geometry.rotation));
  dynamics.updateSingleAabb(&object);
  // A rider follows its body and just has to be awake for its contacts to be looked at. A static
  // collider goes on to wake its neighbours.
  if (body != nullptr) {
    object.forceActivationState(ACTIVE_TAG);
    return;
  }
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  min.setMin(old_min);
  max.setMax(old_max);
  WakeAround(min, max);
}

// Bodies resting against a static object that moved must notice it.
void PhysicsWorld::Impl::WakeAround(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // Works on bounds, so a body that is merely close may be woken as well; it falls asleep
      // again by itself.
      if (object->getUserIndex() == kOwnerBody && !object->isStaticOrKinematicObject()) object->activate(true);
      // Carries on to the next object; false would stop the search.
      return true;
    }
  } waker;
  broadphase.aabbTest(min, max, waker);
}

// Values beyond what a scene file may set (a script's, a force's) can carry a step past
// a float's range.
bool PhysicsWorld::Impl::SimulatedFinite(const btRigidBody& body, const btTransform& placed) {
  return Finite(FromBullet(placed.getOrigin())) && Finite(FromBullet(placed.getRotation())) &&
         Finite(FromBullet(body.getLinearVelocity())) && Finite(FromBullet(body.getAngularVelocity()));
}

// The body back where the last good step left it, at rest.
void PhysicsWorld::Impl::PutBack(BodyState& state) {
  btRigidBody& body = *state.body;
  if (!state.refused) {
    Log::Error("Rigidbody on \"" + state.owner->Path() +
               "\": the simulation took it beyond a float's range; it stays where it was, at rest");
  }
  state.refused = true;
  const btTransform placed = Pose(state.synced_position, state.synced_rotation) * state.offset;
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  state.rb->velocity_ = Vector3::Zero();
  state.rb->angular_velocity_ = Vector3::Zero();
  dynamics.updateSingleAabb(&body);
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    BodyState& state = *owned;
    if (!state.in_world) continue;
    btRigidBody& body = *state.body;
    Rigidbody& rb = *state.rb;
    if (state.kinematic && !state.moved_kinematic) continue;
    if (!state.kinematic && !body.isActive()) {
      rb.velocity_ = Vector3::Zero();
      rb.angular_velocity_ = Vector3::Zero();
      // Riding triggers sleep with their body.
      for (ColliderState* rider : state.riders) rider->own->forceActivationState(ISLAND_SLEEPING);
      continue;
    }
    state.moved_kinematic = false;
    const btTransform placed = body.getWorldTransform() * state.offset.inverse();
    if (!SimulatedFinite(body, placed)) {
      PutBack(state);
      continue;
    }
    Transform& transform = state.owner->GetTransform();
    state.synced_position = FromBullet(placed.getOrigin());
    state.synced_rotation = FromBullet(placed.getRotation());
    transform.SetPosition(state.synced_position);
    transform.SetRotation(state.synced_rotation);
    if (!state.kinematic) {
      rb.velocity_ = FromBullet(body.getLinearVelocity());
      rb.angular_velocity_ = FromBullet(body.getAngularVelocity()) * kDegrees;
    }
    dynamics.updateSingleAabb(&body);
  }
}

// --- The step --------------------------------------------------------------------------

void PhysicsWorld::RunPhase(FramePhase, World&) {
  // Changes made since the last step must reach Bullet before it runs.
  Sync();
  impl_->Step(static_cast<float>(FrameClock::ToSeconds(FrameClock::kFixedStepTicks)));
}

void PartedWorld::StepInParts(btScalar dt, int parts) {
  // As stepSimulation with `parts` fixed substeps: kinematic bodies' velocities over the
  // whole frame, gravity applied once and cleared at the end.
  saveKinematicState(dt);
  applyGravity();
  for (int i = 0; i < parts; ++i) internalSingleStepSimulation(dt / static_cast<btScalar>(parts));
  clearForces();
}

namespace {
BodyState* StateOf(btRigidBody* body) {
  return body->getUserIndex() == kOwnerBody ? static_cast<BodyState*>(body->getUserPointer()) : nullptr;
}
}  // namespace

void PartedWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  const int last = m_nonStaticRigidBodies.size() - 1;
  if (BodyState* state = StateOf(body); state != nullptr) {
    state->moving_index = last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1;
  }
}

// The same swap with the last entry as Bullet's removal, so the list's order is unchanged.
void PartedWorld::removeRigidBody(btRigidBody* body) {
  BodyState* state = StateOf(body);
  const int at = state != nullptr ? state->moving_index : -1;
  if (at < 0 || at >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[at] != body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    return;
  }
  const int last = m_nonStaticRigidBodies.size() - 1;
  m_nonStaticRigidBodies.swap(at, last);
  if (BodyState* moved = StateOf(m_nonStaticRigidBodies[at]); moved != nullptr) moved->moving_index = at;
  m_nonStaticRigidBodies.pop_back();
  state->moving_index = -1;
  btCollisionWorld::removeCollisionObject(body);
}

// One part when no jointed body is awake and moving; a world without joints never pays
// for the look.
int PhysicsWorld::Impl::PartsForJointedBodies() const {
  btScalar fastest = 0;
  for (const auto& joint : joints) {
    if (!joint->constraint || joint->a->kinematic || !joint->a->body->isActive()) continue;
    const btRigidBody& body = *joint->a->body;
    fastest = std::max(fastest, body.getLinearVelocity().length() + body.getAngularVelocity().length() * kLimbReach);
  }
  return std::clamp(static_cast<int>(std::ceil(fastest / kSpeedPerPart)), 1, kMostJointedParts);
}

void PhysicsWorld::Impl::Step(float dt) {
  ApplyDrag(dt);
  const int parts = PartsForJointedBodies();
  if (parts == 1) {
    dynamics.getSolverInfo().m_numIterations = kIterations;
    dynamics.stepSimulation(dt, 0, dt);
  } else {
    dynamics.getSolverInfo().m_numIterations = kIterationsPerPart;
    dynamics.StepInParts(dt, parts);
  }
  WriteBack();
  UpdateContacts();
}

void PhysicsWorld::Impl::ApplyDrag(float dt) {
  for (auto& owned : bodies) {
    BodyState& state = *owned;
    if (!state.in_world || state.kinematic || !state.body->isActive()) continue;
    const Rigidbody& rb = *state.rb;
    // Dividing cannot turn the velocity round, however large the drag. With a drag of 2 and a dt
    // of 0.02, a speed of 10 becomes 10 / 1.04, about 9.62.
    if (rb.drag_ > 0) state.body->setLinearVelocity(state.body->getLinearVelocity() / (1 + rb.drag_ * dt));
    if (rb.angular_drag_ > 0) {
      state.body->setAngularVelocity(state.body->getAngularVelocity() / (1 + rb.angular_drag_ * dt));
    }
  }
}

ColliderState* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* object, int child) const {
  if (object->getUserIndex() == kOwnerCollider) return static_cast<ColliderState*>(object->getUserPointer());
  const auto* body = static_cast<const BodyState*>(object->getUserPointer());
  // With a single shape there is no compound and so no child index to go by; `child` is ignored.
  if (body->shaped.size() == 1) return body->shaped.front();
  // Null tells the caller to leave this contact point out.
  if (child < 0 || child >= static_cast<int>(body->shaped.size())) return nullptr;
  return body->shaped[static_cast<std::size_t>(child)];
}

// Works out which trigger pairs overlap now and compares them with the last step's. Resting pairs
// keep their manifolds, as NearCallback leaves them alone, so falling asleep inside a trigger does
// not count as leaving it.
void PhysicsWorld::Impl::UpdateContacts() {
  std::vector<TriggerContact> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Bullet also keeps points for shapes that are near but apart; a negative distance means
      // they overlap.
      if (point.getDistance() >= 0) continue;
      ColliderState* one = ColliderAt(a, point.m_index0);
      ColliderState* two = ColliderAt(b, point.m_index1);
      // One side must be a trigger and the other solid.
      if (one == nullptr || two == nullptr || one->trigger == two->trigger) continue;
      // From here on `one` is the trigger, so a pair looks the same whichever way Bullet lists it.
      if (two->trigger) std::swap(one, two);
      now.push_back({one->sequence, two->sequence, one, two});
    }
  }
  // One pair can have several contact points, and duplicates are neighbours once sorted. The set
  // differences below need sorted lists as well; `contacts` is one because it was `now` a step
  // ago.
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  std::vector<TriggerContact> ended, began;
  // If contacts held A and B and now holds B and C, then A has ended and C has begun; B raises no
  // event.
  std::set_difference(contacts.begin(), contacts.end(), now.begin(), now.end(), std::back_inserter(ended));
  std::set_difference(now.begin(), now.end(), contacts.begin(), contacts.end(), std::back_inserter(began));
  // Stored before the callbacks run, so that a collider destroyed by one is removed from the
  // current list.
  contacts.swap(now);
  if (ended.empty() && began.empty()) return;
  // By handle from here on: a callback may take any collider out of the simulation.
  struct Event {
    Handle trigger, other;
    bool enter;
  };
  std::vector<Event> events;
  for (const TriggerContact& c : ended) events.push_back({c.trigger->handle, c.other->handle, false});
  for (const TriggerContact& c : began) events.push_back({c.trigger->handle, c.other->handle, true});
  for (const Event& event : events) {
    Collider* trigger = Resolve<Collider>(event.trigger);
    Collider* other = Resolve<Collider>(event.other);
    // An earlier callback may have ended either collider or taken it out of the simulation; the
    // event is then dropped.
    if (trigger == nullptr || other == nullptr || trigger->state_ == nullptr || other->state_ == nullptr) continue;
    // Made from the states as they are now. The sequences are zero because Deliver does not read
    // them.
    const TriggerContact contact{0, 0, trigger->state_, other->state_};
    Deliver(contact, event.enter);
  }
}

// To the objects of both colliders, and to the objects of their bodies.
void PhysicsWorld::Impl::Deliver(const TriggerContact& contact, bool enter) {
  Collider& trigger = *contact.trigger->collider;
  Collider& other = *contact.other->collider;
  // Everything needed is read before the first callback, since a callback may free the states
  // behind `contact`.
  const Handle trigger_handle = contact.trigger->handle;
  const Handle other_handle = contact.other->handle;
  GameObject* trigger_body = contact.trigger->body != nullptr ? contact.trigger->body->owner : nullptr;
  GameObject* other_body = contact.other->body != nullptr ? contact.other->body->owner : nullptr;
  // For a trigger on a door without a body and a collider on an arm whose body is on the root, the
  // targets are the door, none, the arm and the root. A body on the collider's own object gives no
  // second entry, so that object is not told twice.
  const Ref<GameObject> targets[] = {Ref<GameObject>(&trigger.Owner()),
                                     Ref<GameObject>(trigger_body != &trigger.Owner() ? trigger_body : nullptr),
                                     Ref<GameObject>(&other.Owner()),
                                     Ref<GameObject>(other_body != &other.Owner() ? other_body : nullptr)};
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject* target = targets[i].Get();
    // The first two targets are on the trigger's side and hear of the other collider; the last two
    // hear of the trigger. It is resolved anew each time, as a callback may have ended it.
    Collider* about = Resolve<Collider>(i < 2 ? other_handle : trigger_handle);
    if (target == nullptr || about == nullptr) continue;
    DeliverTo(*target, *about, enter);
  }
}

void PhysicsWorld::Impl::DeliverTo(GameObject& object, Collider& other, bool enter) {
  // Handles are gathered first because a callback may add or remove components and so change the
  // list being walked.
  std::vector<Handle> handles;
  handles.reserve(object.Components().size());
  for (const auto& component : object.Components()) handles.push_back(component->GetHandle());
  const Handle other_handle = other.GetHandle();
  for (Handle handle : handles) {
    Component* component = Resolve<Component>(handle);
    Collider* about = Resolve<Collider>(other_handle);
    if (component == nullptr || about == nullptr) return;
    // A component that is disabled, perhaps by the callback before it, or not yet started is
    // passed over.
    if (!component->IsActiveAndEnabled() || !component->HasStarted()) continue;
    if (enter) {
      component->OnTriggerEnter(*about);
    } else {
      component->OnTriggerExit(*about);
    }
  }
}

// --- Body state ------------------------------------------------------------------------

Vector3 PhysicsWorld::Velocity(const Rigidbody& body) const {
  const BodyState* state = body.state_;
  // A dynamic body is read from Bullet, so a velocity set since the last step shows at once;
  // otherwise the component's own value is the answer.
  if (state == nullptr || state->kinematic) return body.velocity_;
  return FromBullet(state->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& body, Vector3 velocity) {
  BodyState* state = body.state_;
  if (state == nullptr || state->kinematic) return;
  // The factor takes out frozen axes, which setLinearVelocity itself does not respect.
  state->body->setLinearVelocity(ToBullet(velocity) * state->body->getLinearFactor());
  state->body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& body) const {
  const BodyState* state = body.state_;
  if (state == nullptr || state->kinematic) return body.angular_velocity_;
  return FromBullet(state->body->getAngularVelocity()) * kDegrees;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& body, Vector3 degrees_per_second) {
  BodyState* state = body.state_;
  if (state == nullptr || state->kinematic) return;
  // Bullet wants radians per second: 90 degrees become about 1.571 before the factor takes out
  // frozen axes.
  state->body->setAngularVelocity(ToBullet(degrees_per_second / kDegrees) * state->body->getAngularFactor());
  state->body->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& body, Vector3 force, ForceMode mode) {
  // Lets a body that was added just now take the force instead of losing it. It gets its state
  // here, even if it enters the Bullet world later.
  impl_->ProcessPending();
  BodyState* state = body.state_;
  if (state == nullptr || state->kinematic) return;
  btRigidBody& b = *state->body;
  // Force and Acceleration add up until the next step; the other two change the velocity at once.
  // For a mass of 2, a value of 10 and a dt of 0.02 the speed gains 0.1, 0.2, 5 and 10 in the
  // order of the cases. The last one applies the linear factor itself because it sets the velocity
  // directly.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBullet(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(ToBullet(force * body.mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBullet(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBullet(force) * b.getLinearFactor()); break;
  }
  b.activate(true);
}

// Gives the object's origin, not the body's centre. Between MovePosition and the next step it is
// ahead of the transform, which WriteBack sets later.
Vector3 PhysicsWorld::Position(const Rigidbody& body) const {
  const BodyState* state = body.state_;
  if (state == nullptr) return body.GetTransform().Position();
  return FromBullet((state->body->getWorldTransform() * state->offset.inverse()).getOrigin());
}

Quaternion PhysicsWorld::Rotation(const Rigidbody& body) const {
  const BodyState* state = body.state_;
  if (state == nullptr) return body.GetTransform().Rotation();
  return FromBullet((state->body->getWorldTransform() * state->offset.inverse()).getRotation());
}

void PhysicsWorld::MovePosition(Rigidbody& body, Vector3 position) {
  // Brings over earlier transform changes first; left for later, they would teleport the body and
  // undo this move.
  Sync();
  BodyState* state = body.state_;
  if (state == nullptr || !state->kinematic) {
    // A dynamic or unbuilt body is simply placed through its transform, which the next Sync picks
    // up.
    body.GetTransform().SetPosition(position);
    return;
  }
  btTransform placed = state->body->getWorldTransform() * state->offset.inverse();
  placed.setOrigin(ToBullet(position));
  // The interpolation pose is left behind on purpose: Bullet takes the body's velocity in the step
  // from the gap, so that it pushes what it meets instead of jumping.
  state->body->setWorldTransform(placed * state->offset);
  // Tells WriteBack to carry the new pose to the transform after the step.
  state->moved_kinematic = true;
  state->body->activate(true);
}

void PhysicsWorld::MoveRotation(Rigidbody& body, Quaternion rotation) {
  Sync();
  BodyState* state = body.state_;
  if (state == nullptr || !state->kinematic) {
    body.GetTransform().SetRotation(rotation);
    return;
  }
  // Starts from the body's present pose, so a MovePosition made before the same step is kept.
  // Undoing the offset makes the turn go about the object's origin, not the body's centre.
  btTransform placed = state->body->getWorldTransform() * state->offset.inverse();
  placed.setRotation(ToBullet(Quaternion::Normalize(rotation)));
  state->body->setWorldTransform(placed * state->offset);
  state->moved_kinematic = true;
  state->body->activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
  const BodyState* state = body.state_;
  // A body that has not joined, or has not been built into the world yet, counts as awake.
  return state != nullptr && state->in_world && !state->body->isActive();
}

void PhysicsWorld::SetSleeping(Rigidbody& body, bool sleeping) {
  BodyState* state = body.state_;
  if (state == nullptr) return;
  if (sleeping) {
    // Speed left in the body would carry it on as soon as something wakes it.
    state->body->setLinearVelocity(btVector3(0, 0, 0));
    state->body->setAngularVelocity(btVector3(0, 0, 0));
    state->body->forceActivationState(ISLAND_SLEEPING);
  } else {
    state->body->activate(true);
  }
}

}  // namespace engine
