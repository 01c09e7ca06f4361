// Ray and sweep queries. Bullet's broadphase finds the candidates; a ray is then
// tested against each collider's exact shape, and a swept sphere or capsule goes
// through Bullet's convex cast (ConvexSweep).

#include <cmath>
#include <optional>
#include <vector>

#include "platform/bullet/BulletWorld.h"
#include "platform/bullet/ConvexSweep.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace engine {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Metres: well beyond the convex cast's own tolerance.
constexpr float kOverlapCheck = 0.01f;

struct Filter {
  int layer_mask;
  TriggerHits triggers;

  bool Passes(const ColliderState& state) const {
    if (state.trigger && triggers == TriggerHits::Ignore) return false;
    // Reading the layer means a visit to the object; a mask of every layer spares it.
    return layer_mask == LayerMask::kEverything || LayerMask::Contains(layer_mask, state.owner->Layer());
  }
  // Whether any of an object's colliders passes.
  bool Passes(const btCollisionObject& object) const {
    return (SolidLayers(object) & layer_mask) != 0 ||
           (triggers == TriggerHits::Collide && (TriggerLayers(object) & layer_mask) != 0);
  }
};

RaycastHit MakeHit(const ColliderState& state, Vector3 point, Vector3 normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = Ref<Collider>(state.collider);
  return hit;
}

// A ray as Bullet's tree test takes it: its start, the inverse of its direction, the signs
// of that inverse and how far it reaches.
struct TreeRay {
  btVector3 start;
  btVector3 inverse;
  unsigned int signs[3];
  btScalar reach;
};

// Bullet's walk of one broadphase tree for a ray (btDbvt::rayTestInternal), node for node
// and in its order, without its widening of every node by an empty box, its stack's
// checks and a call through the broadphase's callback for each leaf: for a short ray
// that walk is most of the query. The ray is taken by value, so that the visits' writes
// cannot make the compiler read it again.
template <class Visit>
void WalkTree(const btDbvtNode* root, const TreeRay ray, std::vector<const btDbvtNode*>& stack, Visit&& visit) {
  if (root == nullptr) return;
  stack.assign(1, root);
  btVector3 bounds[2];
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    bounds[0] = node->volume.Mins();
    bounds[1] = node->volume.Maxs();
    btScalar tmin = 1;
    if (!btRayAabb2(ray.start, ray.inverse, ray.signs, bounds, tmin, 0, ray.reach)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      visit(static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(node->data)->m_clientObject));
    }
  }
}

}  // namespace

template <class Visit>
void PhysicsWorld::Impl::ForEachCollider(const btCollisionObject* object, Visit visit) const {
  if (object->getUserIndex() == kOwnerCollider) {
    visit(*static_cast<const ColliderState*>(object->getUserPointer()));
    return;
  }
  for (const ColliderState* state : static_cast<const BodyState*>(object->getUserPointer())->shaped) visit(*state);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float max_distance, int layer_mask,
                                                TriggerHits triggers) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(max_distance) || max_distance < 0) return std::nullopt;
  direction = direction.Normalized();
  if (direction == Vector3::Zero()) return std::nullopt;
  SyncFor(layer_mask);
  const float length = std::min(max_distance, Physics::kQueryRange);

  struct Candidates {
    const Impl* impl = nullptr;
    Filter filter{};
    Vector3 origin, direction;
    float limit = 0;  // the nearest hit so far, or the query's length
    const ColliderState* best = nullptr;
    ShapeHit best_hit;

    void Visit(const btCollisionObject* object) {
      impl->ForEachCollider(object, [&](const ColliderState& state) {
        if (!filter.Passes(state) || ShapeContains(state.geometry, origin)) return;
        const std::optional<ShapeHit> hit = RaycastShape(state.geometry, origin, direction, limit);
        // Equal distances go to the collider made first, so the answer never depends
        // on the order the tree hands them out.
        if (!hit || hit->distance > limit ||
            (best != nullptr && hit->distance == limit && state.sequence > best->sequence)) {
          return;
        }
        best = &state;
        best_hit = *hit;
        limit = hit->distance;
      });
    }
  } candidates;
  candidates.impl = impl_.get();
  candidates.filter = {layer_mask, triggers};
  candidates.origin = origin;
  candidates.direction = direction;
  candidates.limit = length;
  // The tree's test is strict at the ray's end; a little more reach lets a hit at
  // exactly the distance asked for through, and the shapes' own test decides.
  TreeRay ray;
  ray.start = ToBullet(origin);
  ray.reach = length + 0.01f + length * 1e-6f;
  const btVector3 along = ToBullet(direction);
  for (int i = 0; i < 3; ++i) {
    ray.inverse[i] = along[i] == 0 ? BT_LARGE_FLOAT : 1 / along[i];
    ray.signs[i] = ray.inverse[i] < 0;
  }
  // The moving objects' tree first, then the still ones', as Bullet's own ray test.
  for (const btDbvt& tree : impl_->broadphase.m_sets) {
    WalkTree(tree.m_root, ray, impl_->ray_stack, [&](const btCollisionObject* object) { candidates.Visit(object); });
  }
  if (candidates.best == nullptr) return std::nullopt;
  const ShapeHit& hit = candidates.best_hit;
  return MakeHit(*candidates.best, origin + direction * hit.distance, hit.normal, hit.distance);
}

std::optional<RaycastHit> PhysicsWorld::Sweep(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                              float max_distance, int layer_mask, TriggerHits triggers) {
  if (!Finite(point1) || !Finite(point2) || !std::isfinite(radius) || radius < 0 || std::isnan(max_distance) ||
      max_distance < 0) {
    return std::nullopt;
  }
  if (radius == 0 && point1 == point2) return Raycast(point1, direction, max_distance, layer_mask, triggers);
  direction = direction.Normalized();
  if (direction == Vector3::Zero()) return std::nullopt;
  SyncFor(layer_mask);
  const float length = std::min(max_distance, Physics::kQueryRange);

  const Vector3 axis = point2 - point1;
  const float axis_length = axis.Magnitude();
  // Only the shape the sweep uses is built: a short cast is mostly this fixed work.
  std::optional<btSphereShape> sphere;
  std::optional<btCapsuleShape> capsule;
  const btConvexShape* shape = nullptr;
  if (axis_length > 0) {
    shape = &capsule.emplace(radius, axis_length);
  } else {
    shape = &sphere.emplace(radius);
  }
  const Vector3 center = (point1 + point2) * 0.5f;
  btTransform from(btMatrix3x3::getIdentity(), ToBullet(center));
  // A sphere, or an upright capsule (the usual one, and the turn would be none), spares
  // the turn's making and the convex cast's accounting for it.
  if (axis_length > 0 && !(axis.x == 0 && axis.z == 0 && axis.y > 0)) {
    from.setRotation(ToBullet(Quaternion::FromToRotation(Vector3::Up(), axis)));
  }
  btTransform to = from;
  to.setOrigin(ToBullet(center + direction * length));

  struct Results : btCollisionWorld::ConvexResultCallback {
    const Impl* impl = nullptr;
    Filter filter{};
    Vector3 point1, point2;
    float radius = 0;
    float length = 0;
    const ColliderState* best = nullptr;
    Vector3 point, normal;

    // The cast reports a shape it overlaps at the start as a hit at once (or not at
    // all), so only a hit that near needs the exact test.
    bool Eligible(const ColliderState& state, float fraction) const {
      return filter.Passes(state) &&
             (fraction * length > kOverlapCheck || !(SegmentDistance(state.geometry, point1, point2) < radius));
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return filter.Passes(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
      const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
      const ColliderState* state = impl->ColliderAt(result.m_hitCollisionObject, child);
      if (state == nullptr || !Eligible(*state, result.m_hitFraction)) return m_closestHitFraction;
      m_closestHitFraction = result.m_hitFraction;
      best = state;
      point = FromBullet(result.m_hitPointLocal);
      const btVector3 n = normal_in_world
                              ? result.m_hitNormalLocal
                              : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      normal = FromBullet(n).Normalized();
      return m_closestHitFraction;
    }
  } results;
  results.impl = impl_.get();
  results.filter = {layer_mask, triggers};
  results.point1 = point1;
  results.point2 = point2;
  results.radius = radius;
  results.length = length;
  ConvexSweep(impl_->dynamics, *shape, from, to, results);
  if (results.best == nullptr) return std::nullopt;
  return MakeHit(*results.best, results.point, results.normal, results.m_closestHitFraction * length);
}

}  // namespace engine
