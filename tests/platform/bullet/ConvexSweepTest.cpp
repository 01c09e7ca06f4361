#include "platform/bullet/ConvexSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// To the last bit, as text for the failure's message.
std::string Describe(const btVector3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%a, %a, %a)", double(v.x()), double(v.y()), double(v.z()));
  return text;
}

// A bare Bullet world; each sweep runs through Bullet's convexSweepTest and through
// ConvexSweep, and the two must give the same answer to the last bit.
class SweepWorld {
 public:
  SweepWorld() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {}

  // Boxes get the engine's margin rule.
  void Add(std::unique_ptr<btCollisionShape> shape, const btTransform& place) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<btBoxShape&>(*shape).getHalfExtentsWithMargin();
      shape->setMargin(std::min({btScalar(0.01f), half.x() * 0.5f, half.y() * 0.5f, half.z() * 0.5f}));
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(Keep(std::move(shape)));
    object->setWorldTransform(place);
    world_.addCollisionObject(object.get());
    objects_.push_back(std::move(object));
  }
  // A shape the world keeps for as long as it lives: a compound's children.
  btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) {
    shapes_.push_back(std::move(shape));
    return shapes_.back().get();
  }

  // The number of sweeps that hit.
  int ExpectSame(const btConvexShape& shape, const btTransform& from, const btTransform& to, const std::string& what) {
    btCollisionWorld::ClosestConvexResultCallback bullet(from.getOrigin(), to.getOrigin());
    btCollisionWorld::ClosestConvexResultCallback ours(from.getOrigin(), to.getOrigin());
    world_.convexSweepTest(&shape, from, to, bullet);
    ConvexSweep(world_, shape, from, to, ours);
    EXPECT_EQ(ours.hasHit(), bullet.hasHit()) << what;
    EXPECT_EQ(ours.m_closestHitFraction, bullet.m_closestHitFraction) << what;
    EXPECT_EQ(ours.m_hitCollisionObject, bullet.m_hitCollisionObject) << what;
    if (bullet.hasHit()) {
      EXPECT_EQ(Describe(ours.m_hitNormalWorld), Describe(bullet.m_hitNormalWorld)) << what;
      EXPECT_EQ(Describe(ours.m_hitPointWorld), Describe(bullet.m_hitPointWorld)) << what;
    }
    return bullet.hasHit() ? 1 : 0;
  }

  ~SweepWorld() {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }
  SweepWorld(const SweepWorld&) = delete;
  SweepWorld& operator=(const SweepWorld&) = delete;

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// Any unit vector at right angles to `n`, turned by `angle` about it.
btVector3 Across(const btVector3& n, btScalar angle) {
  btVector3 u, v;
  btPlaneSpace1(n, u, v);
  return u * btCos(angle) + v * btSin(angle);
}

const btScalar kRadius = 0.3f;
const btScalar kHalfHeight = 0.25f;
// How far beyond touching each feature a sweep passes: a hit below 0, grazing about
// it, a near miss above, and the margins of the shapes and the convex cast between.
const btScalar kGaps[] = {-0.05f, -0.005f, -0.001f, -0.0002f, 0, 0.0002f, 0.0009f, 0.001f, 0.0011f,
                          0.002f, 0.005f, 0.0099f, 0.01f, 0.011f, 0.02f, 0.05f};

struct Target {
  const char* name;
  std::unique_ptr<btCollisionShape> (*make)();
  btTransform place;
  // A point on a feature of the target's own shape, in its frame, and the way out
  // from that feature; `feature` counts up from 0 until it answers false.
  bool (*feature)(int feature, btVector3& point, btVector3& out);
};

const btVector3 kBoxHalf(0.8f, 0.5f, 1.2f);

// Faces, edges and corners: every nonzero choice of -1, 0 and 1 on the three axes.
bool BoxFeature(int feature, btVector3& point, btVector3& out) {
  if (feature >= 27) return false;
  const btVector3 sign(btScalar(feature % 3 - 1), btScalar(feature / 3 % 3 - 1), btScalar(feature / 9 - 1));
  if (sign.fuzzyZero()) {
    point = kBoxHalf;  // the corner again, by another way out
    out = btVector3(1, 2, 3).normalized();
    return true;
  }
  point = kBoxHalf * sign;
  out = sign.normalized();
  return true;
}

// Around the core: the ends and the middle of a capsule's segment.
bool RoundFeature(int feature, btVector3& point, btVector3& out, btScalar half_height, btScalar radius) {
  if (feature >= 14) return false;
  const btScalar at = btScalar(feature % 3 - 1) * half_height;
  const btScalar turn = btScalar(feature) * 0.9f;
  out = feature % 3 == 1 ? btVector3(btCos(turn), 0, btSin(turn))
                         : btVector3(btCos(turn), btScalar(feature % 3 - 1) * 1.5f, btSin(turn)).normalized();
  point = btVector3(0, at, 0) + out * radius;
  return true;
}

const btTransform kTurned(btQuaternion(btVector3(1, 2, 0.5f).normalized(), 0.7f), btVector3(2, -1, 3));
const btTransform kFar(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(900, 40, -700));

std::vector<Target> Targets() {
  std::vector<Target> targets;
  const auto box = [] { return std::unique_ptr<btCollisionShape>(std::make_unique<btBoxShape>(kBoxHalf)); };
  const auto sphere = [] { return std::unique_ptr<btCollisionShape>(std::make_unique<btSphereShape>(0.6f)); };
  const auto capsule = [] { return std::unique_ptr<btCollisionShape>(std::make_unique<btCapsuleShape>(0.4f, 1.2f)); };
  const auto capsule_x = [] {
    return std::unique_ptr<btCollisionShape>(std::make_unique<btCapsuleShapeX>(0.4f, 1.2f));
  };
  const auto sphere_feature = [](int f, btVector3& p, btVector3& o) { return RoundFeature(f, p, o, 0, 0.6f); };
  const auto capsule_feature = [](int f, btVector3& p, btVector3& o) { return RoundFeature(f, p, o, 0.6f, 0.4f); };
  const auto capsule_x_feature = [](int f, btVector3& p, btVector3& o) {
    if (!RoundFeature(f, p, o, 0.6f, 0.4f)) return false;
    // The same points with y and x swapped: the capsule lies along x.
    p = btVector3(p.y(), -p.x(), p.z());
    o = btVector3(o.y(), -o.x(), o.z());
    return true;
  };
  targets.push_back({"box", box, btTransform::getIdentity(), BoxFeature});
  targets.push_back({"turned box", box, kTurned, BoxFeature});
  targets.push_back({"far box", box, kFar, BoxFeature});
  targets.push_back({"sphere", sphere, kTurned, sphere_feature});
  targets.push_back({"capsule", capsule, kTurned, capsule_feature});
  targets.push_back({"capsule along x", capsule_x, btTransform::getIdentity(), capsule_x_feature});
  return targets;
}

// For every feature of every target and every gap: a sweep that passes the feature
// at that gap, and sweeps that start there heading in, out and along.
TEST(ConvexSweep, MatchesBulletAtEveryFeatureOfEachShape) {
  btSphereShape sphere(kRadius);
  btCapsuleShape capsule(kRadius, kHalfHeight * 2);
  const btQuaternion leaning(btVector3(1, 0, 1).normalized(), 0.5f);
  int hits = 0, sweeps = 0;
  for (Target& target : Targets()) {
    SweepWorld world;
    world.Add(target.make(), target.place);
    btVector3 point, out;
    for (int feature = 0; target.feature(feature, point, out); ++feature) {
      const btVector3 touch = target.place * point;
      const btVector3 way_out = target.place.getBasis() * out;
      for (const btScalar gap : kGaps) {
        for (const bool is_capsule : {false, true}) {
          const btConvexShape& shape = is_capsule ? static_cast<const btConvexShape&>(capsule) : sphere;
          // The capsule's nearer end sphere is the one placed at the gap. Every other
          // feature sees it upright, which spares the sweep a turn.
          btTransform pose(is_capsule && feature % 2 == 1 ? leaning : btQuaternion::getIdentity());
          const btVector3 axis = pose.getBasis().getColumn(1) * (is_capsule ? kHalfHeight : 0);
          const btVector3 end_to_centre = axis.dot(way_out) < 0 ? -axis : axis;
          const btVector3 centre = touch + way_out * (kRadius + gap) + end_to_centre;
          const btVector3 along = Across(way_out, btScalar(feature) * 0.7f);
          const std::string what = std::string(target.name) + " feature " + std::to_string(feature) + " gap " +
                                   std::to_string(gap) + (is_capsule ? " capsule" : " sphere");
          const struct {
            btVector3 start, motion;
            const char* how;
          } paths[] = {
              {centre - along * 2, along * 4, " passing"},
              {centre, -way_out * 1.5f, " starting, heading in"},
              {centre, way_out * 1.5f, " starting, heading out"},
              {centre, along * 1.5f, " starting, along"},
              {centre + way_out * 3, -way_out * 3, " ending at the gap"},
          };
          for (const auto& path : paths) {
            btTransform from = pose, to = pose;
            from.setOrigin(path.start);
            to.setOrigin(path.start + path.motion);
            hits += world.ExpectSame(shape, from, to, what + path.how + " from " + Describe(path.start));
            ++sweeps;
          }
        }
      }
    }
  }
  // The table lands on both sides of touching, in good number.
  EXPECT_GT(hits, sweeps / 4);
  EXPECT_LT(hits, sweeps * 3 / 4);
}

// Many shapes at once: a candidate passed over for lying beyond the nearest hit so far
// must never have been nearer.
TEST(ConvexSweep, MatchesBulletAmongManyShapes) {
  SweepWorld world;
  std::mt19937 random(11);
  std::uniform_real_distribution<btScalar> place(-6, 6), size(0.05f, 1.5f), angle(0, 6.2831853f), unit(-1, 1);
  const auto turn = [&] {
    return btQuaternion(btVector3(unit(random), unit(random), unit(random) + 2).normalized(), angle(random));
  };
  for (int i = 0; i < 60; ++i) {
    const btTransform at(turn(), btVector3(place(random), place(random) * 0.3f, place(random)));
    switch (i % 4) {
      case 0: world.Add(std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))), at); break;
      case 1: world.Add(std::make_unique<btSphereShape>(size(random)), at); break;
      case 2: world.Add(std::make_unique<btCapsuleShapeZ>(size(random) * 0.5f, size(random)), at); break;
      case 3: {
        // Shapes the test before the convex cast knows nothing of go straight to it.
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform::getIdentity(),
                                world.Keep(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f))));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.6f, 0, 0)),
                                world.Keep(std::make_unique<btSphereShape>(0.3f)));
        world.Add(std::move(compound), at);
        break;
      }
    }
  }
  // The floor.
  world.Add(std::make_unique<btBoxShape>(btVector3(40, 0.5f, 40)),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -2.5f, 0)));
  btSphereShape sphere(kRadius);
  btCapsuleShape capsule(kRadius, kHalfHeight * 2);
  btCylinderShape cylinder(btVector3(0.3f, 0.4f, 0.3f));
  int hits = 0, sweeps = 0;
  for (int i = 0; i < 600; ++i) {
    const btConvexShape& shape = i % 3 == 0   ? static_cast<const btConvexShape&>(sphere)
                                 : i % 3 == 1 ? static_cast<const btConvexShape&>(capsule)
                                              : cylinder;
    const btVector3 start(place(random), place(random) * 0.3f, place(random));
    const btVector3 motion = btVector3(unit(random), unit(random) * 0.3f, unit(random)).normalized() *
                             (i % 5 == 0 ? btScalar(0) : size(random) * 8);
    const btQuaternion pose = turn();
    // Now and then the sweep turns on its way, which the test before the cast leaves alone.
    const btQuaternion end_pose = i % 7 == 0 ? turn() : pose;
    hits += world.ExpectSame(shape, btTransform(pose, start), btTransform(end_pose, start + motion),
                             "sweep " + std::to_string(i) + " from " + Describe(start) + " by " + Describe(motion));
    ++sweeps;
  }
  EXPECT_GT(hits, sweeps / 4);
  EXPECT_LT(hits, sweeps * 9 / 10);
}

}  // namespace
}  // namespace engine
