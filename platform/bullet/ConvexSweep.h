#pragma once
// Bullet's sweep of a convex shape through a world (btCollisionWorld::convexSweepTest)
// with a cheap test before each candidate's convex cast: a candidate the swept sphere
// or capsule cannot come near, or not before the nearest hit so far, is passed over.
// The test only ever passes over candidates the convex cast would not report, so the
// answers are Bullet's own; what it saves is the convex cast (GJK), most of a sweep's
// cost, on the candidates the broadphase hands over only for their bounds.

#include <btBulletCollisionCommon.h>

namespace engine {

void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& results);

}  // namespace engine
