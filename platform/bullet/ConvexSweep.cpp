#include "platform/bullet/ConvexSweep.h"

#include <algorithm>
#include <optional>

#include <LinearMath/btTransformUtil.h>

namespace engine {
namespace {

// Added to every reach, metres: the convex cast reports shapes within 0.001 m of
// each other as touching, and its rounding and ours stay far below this.
constexpr btScalar kSlack = 0.02f;
// And a share of the sizes and distances involved, for rounding far from the origin.
constexpr btScalar kRelativeSlack = 1e-4f;
// A fraction no hit reaches.
constexpr btScalar kNever = 2;

// The swept shape: the segment from centre - axis to centre + axis grown by `radius`,
// its centre moving from `start` by `motion` without turning.
struct Swept {
  btVector3 start, motion, axis;
  btScalar radius = 0;
};

std::optional<Swept> SweptShape(const btConvexShape& shape, const btTransform& from, const btTransform& to) {
  if (!(from.getBasis() == to.getBasis())) return std::nullopt;
  Swept swept;
  swept.start = from.getOrigin();
  swept.motion = to.getOrigin() - from.getOrigin();
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      swept.axis.setZero();
      swept.radius = static_cast<const btSphereShape&>(shape).getRadius();
      return swept;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      swept.axis = from.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
      swept.radius = capsule.getRadius();
      return swept;
    }
    default: return std::nullopt;
  }
}

btScalar Largest(const btVector3& v) { return std::max({btFabs(v.x()), btFabs(v.y()), btFabs(v.z())}); }

// When a point moving from `start` by `motion` first lies within `reach` of the
// origin on every axis, or kNever.
btScalar SlabEntry(const btVector3& start, const btVector3& motion, const btVector3& reach) {
  btScalar enter = 0, exit = 1;
  for (int i = 0; i < 3; ++i) {
    if (motion[i] == 0) {
      if (btFabs(start[i]) > reach[i]) return kNever;
      continue;
    }
    btScalar t1 = (-reach[i] - start[i]) / motion[i];
    btScalar t2 = (reach[i] - start[i]) / motion[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return kNever;
  }
  return enter;
}

// When the swept shape first comes within reach of a box in its own frame (`place`,
// half extents `half`): the box grown by the swept segment's extent and radius, against
// the path of its centre.
btScalar BoxEntry(const btTransform& place, const btVector3& half, const Swept& swept) {
  const btMatrix3x3& basis = place.getBasis();
  const btVector3 start = (swept.start - place.getOrigin()) * basis;
  const btVector3 motion = swept.motion * basis;
  const btScalar slack = kSlack + kRelativeSlack * (Largest(start) + Largest(motion) + Largest(half));
  const btVector3 reach = half + (swept.axis * basis).absolute() + btVector3(1, 1, 1) * (swept.radius + slack);
  return SlabEntry(start, motion, reach);
}

// No later than the fraction of the sweep at which the convex cast could first
// report the object: 0 for shapes it has no test for. A sphere or a capsule is taken
// as the box around it, which is looser but as robust as the box's own test.
btScalar Earliest(const btCollisionObject& object, const Swept& swept) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& place = object.getWorldTransform();
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return BoxEntry(place, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), swept);
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
      return BoxEntry(place, btVector3(radius, radius, radius), swept);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 half(capsule.getRadius(), capsule.getRadius(), capsule.getRadius());
      half[capsule.getUpAxis()] += capsule.getHalfHeight();
      return BoxEntry(place, half, swept);
    }
    default: return 0;
  }
}

// As Bullet's own walk (btSingleSweepCallback), with the test before the convex cast.
struct Candidates : btBroadphaseRayCallback {
  const btConvexShape* shape = nullptr;
  const btTransform* from = nullptr;
  const btTransform* to = nullptr;
  btCollisionWorld::ConvexResultCallback* results = nullptr;
  std::optional<Swept> swept;

  bool process(const btBroadphaseProxy* proxy) override {
    if (results->m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!results->needsCollision(object->getBroadphaseHandle())) return true;
    // The convex cast reports only hits nearer than the nearest so far.
    if (swept && Earliest(*object, *swept) > results->m_closestHitFraction) return true;
    btCollisionWorld::objectQuerySingle(shape, *from, *to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), *results, 0);
    return true;
  }
};

}  // namespace

void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& results) {
  Candidates candidates;
  candidates.shape = &shape;
  candidates.from = &from;
  candidates.to = &to;
  candidates.results = &results;
  candidates.swept = SweptShape(shape, from, to);
  const btVector3 along = to.getOrigin() - from.getOrigin();
  const btVector3 direction = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
  for (int i = 0; i < 3; ++i) {
    candidates.m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
    candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
  }
  candidates.m_lambda_max = direction.dot(along);
  // The shape's bounds about its centre, over the turn from one placement to the other,
  // exactly as Bullet finds them: wider bounds would let through candidates that
  // Bullet's walk never sees, and the convex cast reports some within its tolerance.
  btVector3 min, max;
  if (from.getBasis() == btMatrix3x3::getIdentity() && to.getBasis() == btMatrix3x3::getIdentity()) {
    // Bullet finds no turn here and keeps the bounds as they are.
    shape.getAabb(btTransform::getIdentity(), min, max);
  } else {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, min, max);
  }
  world.getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), candidates, min, max);
}

}  // namespace engine
