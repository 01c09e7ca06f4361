// Physics through our layer against raw Bullet on the same world: a house of 300
// static boxes with a capsule character and an 11-body ragdoll lying on the floor.
// Casts: a ray, a sphere sweep and a capsule sweep from 256 fixed starts, 3, 20 and 40 m long. Steps: one
// 0.02 s step with every body awake, and once the resting bodies sleep. The raw world
// is built from the same description with the same shapes, margins, friction, sleep
// thresholds, solver iterations and joints; "raw, Bullet defaults" also recomputes every
// static bound each step, as Bullet does unless told otherwise. Triggers: 100 trigger boxes crossed
// by 10 moving spheres, each contact start and end delivered to a component.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

// Passed to Bullet as the whole length of a step, with substeps turned off, so each raw Step() is
// exactly one 0.02 s step.
constexpr btScalar kStep = 0.02f;
// As the engine sets them, so that both sides simulate the same bodies.
constexpr btScalar kBoxMargin = 0.01f;
// Bullet multiplies the friction of the two touching objects, so two surfaces at 0.7745967 meet
// with 0.7745967 * 0.7745967 = 0.6.
constexpr btScalar kFriction = 0.7745967f;
// Used for both the linear and the angular threshold of every raw house body. A body has to stay
// under both for a while before Bullet lets it sleep, so this value decides how long the asleep
// benchmarks take to settle.
constexpr btScalar kSleep = 0.1f;

// The capsules differ only in the axis they lie along. The upright character is built separately
// and has no kind here.
enum class Kind { Box, Sphere, CapsuleX, CapsuleZ };

// One ragdoll bone, described once and built twice, by OurHouse and by RawHouse. Bones start
// unrotated, so sizes and axes are the same in world and bone space.
struct Part {
  const char* name;
  // An index into kRagdoll. A parent must stand before its children, because both builders look it
  // up among the bones already made.
  int parent;  // -1: the ragdoll's root
  Kind kind;
  Vector3 center;  // world, before the ragdoll's offset
  // The two sides take sizes differently: our box wants full extents, so the half extents are
  // doubled there, while Bullet's capsule wants the height without its caps, so twice the radius
  // is taken off there.
  Vector3 size;    // box: half extents; sphere: x radius; capsule: x radius, y full height
  float mass;
  Vector3 anchor;  // the joint to the parent, world
  Vector3 axis;    // its twist axis
};

// Lying on its back along x, arms out along z.
const std::vector<Part> kRagdoll = {
    {"pelvis", -1, Kind::Box, {0, 0.1f, 0}, {0.12f, 0.1f, 0.15f}, 10, {}, {1, 0, 0}},
    {"chest", 0, Kind::Box, {0.34f, 0.1f, 0}, {0.2f, 0.1f, 0.17f}, 15, {0.13f, 0.1f, 0}, {1, 0, 0}},
    {"head", 1, Kind::Sphere, {0.7f, 0.12f, 0}, {0.12f, 0, 0}, 5, {0.56f, 0.12f, 0}, {1, 0, 0}},
    {"upperArmL", 1, Kind::CapsuleZ, {0.45f, 0.06f, 0.35f}, {0.06f, 0.32f, 0}, 3, {0.45f, 0.06f, 0.18f}, {0, 0, 1}},
    {"lowerArmL", 3, Kind::CapsuleZ, {0.45f, 0.05f, 0.68f}, {0.05f, 0.3f, 0}, 2, {0.45f, 0.05f, 0.52f}, {0, 0, 1}},
    {"upperArmR", 1, Kind::CapsuleZ, {0.45f, 0.06f, -0.35f}, {0.06f, 0.32f, 0}, 3, {0.45f, 0.06f, -0.18f}, {0, 0, -1}},
    {"lowerArmR", 5, Kind::CapsuleZ, {0.45f, 0.05f, -0.68f}, {0.05f, 0.3f, 0}, 2, {0.45f, 0.05f, -0.52f}, {0, 0, -1}},
    {"upperLegL", 0, Kind::CapsuleX, {-0.33f, 0.08f, 0.09f}, {0.08f, 0.42f, 0}, 7, {-0.12f, 0.08f, 0.09f}, {-1, 0, 0}},
    {"lowerLegL", 7, Kind::CapsuleX, {-0.77f, 0.07f, 0.09f}, {0.07f, 0.42f, 0}, 5, {-0.55f, 0.07f, 0.09f}, {-1, 0, 0}},
    {"upperLegR", 0, Kind::CapsuleX, {-0.33f, 0.08f, -0.09f}, {0.08f, 0.42f, 0}, 7, {-0.12f, 0.08f, -0.09f}, {-1, 0, 0}},
    {"lowerLegR", 9, Kind::CapsuleX, {-0.77f, 0.07f, -0.09f}, {0.07f, 0.42f, 0}, 5, {-0.55f, 0.07f, -0.09f}, {-1, 0, 0}},
};
// Added to the centres of all the bones, and to the anchors where the raw world needs them in
// world space. It puts the ragdoll in the clear middle of the house, away from the character at x
// -2.
const Vector3 kRagdollAt{2.0f, 0, 2.0f};
// The capsule's centre: at half its 1.8 m height, 0.9, its lower end just touches the floor at y
// 0.
const Vector3 kCharacterAt{-2.0f, 0.9f, 2.0f};

struct StaticBox {
  Vector3 center;
  Vector3 half;
};

// A floor and 299 pieces of furniture on a grid, leaving the middle clear.
std::vector<StaticBox> House() {
  // The floor must stay at index 0, since Casts() skips that entry. Its centre at -0.5 and half
  // height of 0.5 put its top at y 0.
  std::vector<StaticBox> boxes = {{{0, -0.5f, 0}, {40, 0.5f, 40}}};
  // The size of the list ends the loop, not i, so the 16 cells left clear do not lower the total:
  // i runs to 314 to place 299 pieces.
  for (int i = 0; boxes.size() < 300; ++i) {
    const int column = i % 18, row = i / 18;
    if (column >= 7 && column <= 10 && row >= 7 && row <= 10) continue;
    // Sizes cycle with different periods so that neighbours vary. For i = 20 (column 2, row 1) the
    // half extents are 1.0, 0.5 and 0.5, at x -20.6 and z -23.8. No half extent along x or z
    // exceeds 1.0, so pieces 3.2 m apart cannot overlap.
    const Vector3 half{0.5f + 0.25f * (i % 3), 0.5f + 0.2f * (i % 5), 0.5f + 0.15f * (i % 4)};
    // A centre height equal to half.y stands the piece on the floor.
    boxes.push_back({{-27.0f + 3.2f * column, half.y, -27.0f + 3.2f * row}, half});
  }
  return boxes;
}

// The direction need not have length 1; Casts() makes it slightly longer, about 1.00125.
struct Cast {
  Vector3 origin, direction;
};

// Cast lengths, metres: a step's probe, the usual, and across most of the house.
constexpr int kCastLengths[] = {3, 20, 40};
// Shared by the sphere and capsule sweeps on both sides and by the clearance test in Casts(),
// which would let starts inside a shape through if a sweep used a larger radius.
constexpr float kCastRadius = 0.3f;

// Starts clear of the furniture and the character (the floor is below them): a cast that begins inside a shape is a hit at once for
// raw Bullet, which then stops looking, while ours passes over that shape (as a ray passes
// out of one), so the two would answer different questions.
std::vector<Cast> Casts() {
  std::vector<StaticBox> boxes = House();
  // The character is tested as the box around its capsule. The ragdoll needs no entry: its highest
  // point is at 0.24, while the swept shapes start with their lowest point at 1.0 - 0.3 = 0.7.
  boxes.push_back({kCharacterAt, {0.3f, 0.9f, 0.3f}});
  const auto clear = [&](Vector3 start) {
    // Starts at 1 to leave out the floor at index 0.
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      const Vector3 gap = start - boxes[i].center;
      // Each box is grown by the size of the largest swept shape, so that testing the start point
      // alone is enough. The extra 0.5 in height covers the capsule, whose upper end lies 0.5
      // above the start. The same reach serves rays and spheres, so all three kinds share one list
      // of starts.
      const Vector3 reach = boxes[i].half + Vector3(kCastRadius, kCastRadius + 0.5f, kCastRadius);
      if (std::fabs(gap.x) < reach.x && std::fabs(gap.y) < reach.y && std::fabs(gap.z) < reach.z) return false;
    }
    return true;
  };
  // The fixed seed gives our side and the raw side the same list, which their hit rates can only
  // be compared with. Changing the seed or the order of the draws changes every cast.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-28, 28), turn(0, 6.2831853f);
  std::vector<Cast> casts;
  // Rejected starts are drawn again until there are 256, so the list is full whatever the
  // furniture takes up. The loop would not end if the boxes covered the whole area.
  while (casts.size() < 256) {
    const float angle = turn(random);
    const Vector3 start{place(random), 1.0f, place(random)};
    // The slight downward slope brings the floor into play with distance: from y 1.0 a ray comes
    // down to floor height after 20 m along the ground, and a 0.3 m sphere touches it after 14 m.
    // A 3 m cast therefore cannot reach the floor.
    if (clear(start)) casts.push_back({start, {std::cos(angle), -0.05f, std::sin(angle)}});
  }
  return casts;
}

// --- Through our layer --------------------------------------------------------------------

class Recorder : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchTriggerRecorder";
  static void Describe(engine::ClassBuilder<Recorder>&) {}
  void OnTriggerEnter(engine::Collider&) override { ++events; }
  void OnTriggerExit(engine::Collider&) override { ++events; }
  // One total for all recorders, so it has to be set to zero before each run. A sphere passing
  // through one zone adds two, its entry and its exit.
  static inline std::uint64_t events = 0;
};

// Callers pass world positions, also for an object with a parent, so the ragdoll's bones need no
// conversion to their parent's space.
engine::GameObject* Place(engine::World& world, const std::string& name, Vector3 position,
                          engine::GameObject* parent = nullptr) {
  engine::GameObject* object = world.CreateObject(name, parent);
  object->GetTransform().SetPosition(position);
  return object;
}

// The house built from engine objects, in the same order as RawHouse: static boxes, character,
// ragdoll. The order fixes the indices in bodies: 0 is the character, and kRagdoll[i] is i + 1.
struct OurHouse {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<engine::Rigidbody*> bodies;

  OurHouse() {
    engine::Physics::ResetSettings();
    for (const StaticBox& box : House()) {
      // A box with a collider and no Rigidbody is static. SetSize takes full extents, hence the
      // doubling.
      Place(*world, "box", box.center)->AddComponent<engine::BoxCollider>()->SetSize(box.half * 2);
    }
    engine::GameObject* hero = Place(*world, "hero", kCharacterAt);
    auto* capsule = hero->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    // The full height with both caps; the raw side writes the same capsule as 1.2 between the cap
    // centres.
    capsule->SetHeight(1.8f);
    auto* hero_body = hero->AddComponent<engine::Rigidbody>();
    hero_body->SetMass(70);
    // Keeps the capsule upright, as the zero angular factor does in the raw world.
    hero_body->SetFreezeRotation(true);
    bodies.push_back(hero_body);

    std::vector<engine::GameObject*> parts;
    engine::GameObject* root = Place(*world, "ragdoll", kRagdollAt);
    for (const Part& part : kRagdoll) {
      // The pelvis hangs under the plain "ragdoll" object, which has no body of its own; the other
      // bones hang under the bone they are joined to.
      engine::GameObject* parent = part.parent < 0 ? root : parts[static_cast<std::size_t>(part.parent)];
      engine::GameObject* bone = Place(*world, part.name, part.center + kRagdollAt, parent);
      switch (part.kind) {
        case Kind::Box: bone->AddComponent<engine::BoxCollider>()->SetSize(part.size * 2); break;
        case Kind::Sphere: bone->AddComponent<engine::SphereCollider>()->SetRadius(part.size.x); break;
        case Kind::CapsuleX:
        case Kind::CapsuleZ: {
          auto* bone_capsule = bone->AddComponent<engine::CapsuleCollider>();
          bone_capsule->SetRadius(part.size.x);
          bone_capsule->SetHeight(part.size.y);
          bone_capsule->SetDirection(part.kind == Kind::CapsuleX ? engine::CapsuleDirection::X
                                                                 : engine::CapsuleDirection::Z);
          break;
        }
      }
      auto* body = bone->AddComponent<engine::Rigidbody>();
      body->SetMass(part.mass);
      bodies.push_back(body);
      if (part.parent >= 0) {
        auto* joint = bone->AddComponent<engine::CharacterJoint>();
        // The character takes index 0 of bodies, hence the + 1: the chest has parent 0 and
        // connects to bodies[1], the pelvis.
        joint->connectedBody = engine::Ref<engine::Rigidbody>(bodies[static_cast<std::size_t>(part.parent) + 1]);
        // Relative to the bone's own centre. Both values are given before the ragdoll's offset, so
        // it cancels out: for the chest 0.13 - 0.34 gives x -0.21. The plain subtraction holds
        // only because bones start unrotated.
        joint->anchor = part.anchor - part.center;
        joint->axis = part.axis;
        // Up is at right angles to every twist axis in kRagdoll, as these lie along x or z. A bone
        // twisting about y would need another swing axis.
        joint->swingAxis = {0, 1, 0};
      }
      parts.push_back(bone);
    }
    // The cast benchmark queries the house without ever stepping it, so the physics world is
    // brought up to date here and not left to a first step.
    engine::PhysicsWorld::Of(*world).Sync();
  }

  // Runs the physics phase alone, without the rest of a frame, so that the time can be set against
  // a bare stepSimulation.
  void Step() { engine::PhysicsWorld::Of(*world).RunPhase(engine::FramePhase::Physics, *world); }
  bool AllAsleep() const {
    for (const engine::Rigidbody* body : bodies) {
      if (!body->IsSleeping()) return false;
    }
    return true;
  }
};

// --- Raw Bullet ---------------------------------------------------------------------------

struct RawWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared last because it is built from pointers to the members above, which must exist before
  // it and outlive it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// The same house made directly of Bullet objects. As in OurHouse, bodies holds the character at 0
// and kRagdoll[i] at i + 1, which the joints rely on.
struct RawHouse : RawWorld {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  explicit RawHouse(bool keep_static_bounds) {
    // Set before any body is added, because addRigidBody gives each body the world's gravity.
    world.setGravity({0, -9.81f, 0});
    world.getSolverInfo().m_numIterations = 20;  // as the engine solves
    // When off, Bullet recomputes bounds for active objects only, so boxes that never move cost
    // nothing here in a step.
    world.setForceUpdateAllAabbs(!keep_static_bounds);
    for (const StaticBox& box : House()) {
      auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(box.half.x, box.half.y, box.half.z)));
      // A Bullet box keeps its outer size when its margin changes, so the half extents need no
      // correction.
      shape->setMargin(kBoxMargin);
      auto& object = statics.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(shape.get());
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), {box.center.x, box.center.y, box.center.z}));
      object->setFriction(kFriction);
      // A new collision object starts out active, and its bounds would be recomputed every step
      // even with the forced update off. Marking it as sleeping is what lets keep_static_bounds
      // take effect.
      object->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(object.get());
    }
    // Must come before the ragdoll to take index 0. Bullet's capsule height runs between the cap
    // centres: 1.2 + 2 * 0.3 gives the 1.8 m of our character.
    btRigidBody& hero = Body(std::make_unique<btCapsuleShape>(0.3f, 1.2f), 70, kCharacterAt);
    hero.setAngularFactor(0);
    for (const Part& part : kRagdoll) {
      std::unique_ptr<btCollisionShape> shape;
      switch (part.kind) {
        case Kind::Box: shape = std::make_unique<btBoxShape>(btVector3(part.size.x, part.size.y, part.size.z)); shape->setMargin(kBoxMargin); break;
        case Kind::Sphere: shape = std::make_unique<btSphereShape>(part.size.x); break;
        // Takes both caps off the full height: an upper leg of 0.42 with radius 0.08 leaves 0.26
        // between the cap centres.
        case Kind::CapsuleX: shape = std::make_unique<btCapsuleShapeX>(part.size.x, part.size.y - 2 * part.size.x); break;
        case Kind::CapsuleZ: shape = std::make_unique<btCapsuleShapeZ>(part.size.x, part.size.y - 2 * part.size.x); break;
      }
      btRigidBody& bone = Body(std::move(shape), part.mass, part.center + kRagdollAt);
      if (part.parent < 0) continue;
      btRigidBody& parent = *bodies[static_cast<std::size_t>(part.parent) + 1];
      const btVector3 twist(part.axis.x, part.axis.y, part.axis.z);
      const btVector3 swing(0, 1, 0);
      // The matrix is filled row by row, so its columns are the twist axis, the swing axis and
      // their cross product. Bullet's cone-twist joint twists about the frame's x axis, which is
      // why twist comes first. For a left arm, twist z and swing y give -x as the third column.
      const btMatrix3x3 basis(twist.x(), swing.x(), twist.cross(swing).x(), twist.y(), swing.y(),
                              twist.cross(swing).y(), twist.z(), swing.z(), twist.cross(swing).z());
      const Vector3 anchor = part.anchor + kRagdollAt;
      const btTransform frame(basis, {anchor.x, anchor.y, anchor.z});
      // Turns the parent's frame 25 degrees (0.4363323 rad) about the twist axis. The joint's
      // twist limit is symmetric, 45 degrees either way, so starting 25 degrees off its centre
      // leaves the bone 20 degrees one way and 70 the other.
      const btTransform centred = frame * btTransform(btQuaternion(btVector3(1, 0, 0), 0.4363323f));
      // The joint wants each frame in its own body's space, so the world frames are multiplied by
      // the inverse of the body's transform. This has to use the starting pose, before any step
      // moves the bodies.
      auto joint = std::make_unique<btConeTwistConstraint>(bone, parent, bone.getWorldTransform().inverse() * frame,
                                                           parent.getWorldTransform().inverse() * centred);
      // Swing may go 40 degrees from the centre about either axis, and twist 45 degrees.
      joint->setLimit(0.6981317f, 0.6981317f, 0.7853982f);
      // The true turns off collisions between the two joined bodies, so that their shapes do not
      // block the joint as it bends.
      world.addConstraint(joint.get(), true);
      joints.push_back(std::move(joint));
    }
  }

  // Adds a dynamic body at the given world position and keeps its shape in shapes. The returned
  // reference stays valid as bodies grows, since the vector holds pointers and the body itself
  // does not move.
  btRigidBody& Body(std::unique_ptr<btCollisionShape> shape, float mass, Vector3 at) {
    btVector3 inertia;
    // Must run before the construction info is made, which takes the result; with zero inertia
    // Bullet would not let the body rotate.
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleep;
    info.m_angularSleepingThreshold = kSleep;
    // With no motion state given, Bullet takes the start pose from here. The rotation stays at its
    // default, none.
    info.m_startWorldTransform.setOrigin({at.x, at.y, at.z});
    auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(info));
    shapes.push_back(std::move(shape));
    world.addRigidBody(body.get());
    return *body;
  }

  // Zero substeps makes Bullet advance by exactly the time given, in one step, instead of
  // collecting time and interpolating.
  void Step() { world.stepSimulation(kStep, 0, kStep); }
  // Looks at the dynamic bodies alone; the static boxes are marked as sleeping from the start and
  // would say nothing.
  bool AllAsleep() const {
    for (const auto& body : bodies) {
      if (body->isActive()) return false;
    }
    return true;
  }
};

// --- Casts --------------------------------------------------------------------------------

enum class CastKind { Ray, Sphere, Capsule };

// Times one cast per iteration, going round the 256 starts. The house is never stepped, so a given
// start always meets the same scene. The hit rate is there to be compared with the raw run: if the
// two differ, the sides are not doing the same work.
void BM_Physics_Cast(benchmark::State& state, CastKind kind) {
  engine::Log::SetEcho(false);
  const auto length = static_cast<float>(state.range(0));
  OurHouse house;
  const std::vector<Cast> casts = Casts();
  std::size_t next = 0, hits = 0;
  for (auto _ : state) {
    const Cast& cast = casts[next];
    next = (next + 1) % casts.size();
    std::optional<engine::RaycastHit> hit;
    switch (kind) {
      case CastKind::Ray: hit = engine::Physics::Raycast(cast.origin, cast.direction, length); break;
      case CastKind::Sphere: hit = engine::Physics::SphereCast(cast.origin, kCastRadius, cast.direction, length); break;
      case CastKind::Capsule:
        // The two points are the centres of the capsule's caps, so with the radius it stands 0.5 +
        // 2 * 0.3 = 1.1 m tall.
        hit = engine::Physics::CapsuleCast(cast.origin, cast.origin + Vector3(0, 0.5f, 0), kCastRadius, cast.direction,
                                           length);
        break;
    }
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
void CastLengths(benchmark::internal::Benchmark* b) {
  // Each length becomes a run of its own, read back through state.range(0).
  for (int length : kCastLengths) b->Arg(length);
}
BENCHMARK_CAPTURE(BM_Physics_Cast, ray, CastKind::Ray)->Apply(CastLengths);
BENCHMARK_CAPTURE(BM_Physics_Cast, sphere, CastKind::Sphere)->Apply(CastLengths);
BENCHMARK_CAPTURE(BM_Physics_Cast, capsule, CastKind::Capsule)->Apply(CastLengths);

void BM_Physics_Baseline_RawCast(benchmark::State& state, CastKind kind) {
  const auto length = static_cast<float>(state.range(0));
  // The flag has no bearing on casts, as it acts in a step and this world is never stepped.
  RawHouse house(true);
  const std::vector<Cast> casts = Casts();
  btSphereShape sphere(kCastRadius);
  btCapsuleShape capsule(kCastRadius, 0.5f);
  std::size_t next = 0, hits = 0;
  for (auto _ : state) {
    const Cast& cast = casts[next];
    next = (next + 1) % casts.size();
    // Bullet takes end points instead of a length. The direction is a little longer than 1, so
    // without normalizing, a 40 m cast would run about 5 cm too far.
    const Vector3 end = cast.origin + cast.direction.Normalized() * length;
    const btVector3 from(cast.origin.x, cast.origin.y, cast.origin.z), to(end.x, end.y, end.z);
    bool hit = false;
    if (kind == CastKind::Ray) {
      btCollisionWorld::ClosestRayResultCallback result(from, to);
      house.world.rayTest(from, to, result);
      hit = result.hasHit();
    } else {
      // Bullet places a capsule by its middle, ours by its cap centres at 0 and 0.5, so the raw
      // one is raised by half of that. Both ends of the sweep are raised alike, which keeps the
      // direction.
      const btVector3 lift = kind == CastKind::Capsule ? btVector3(0, 0.25f, 0) : btVector3(0, 0, 0);
      btCollisionWorld::ClosestConvexResultCallback result(from, to);
      const btConvexShape* shape = kind == CastKind::Capsule ? static_cast<btConvexShape*>(&capsule) : &sphere;
      house.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from + lift),
                                  btTransform(btQuaternion::getIdentity(), to + lift), result);
      hit = result.hasHit();
    }
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawCast, ray, CastKind::Ray)->Apply(CastLengths);
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawCast, sphere, CastKind::Sphere)->Apply(CastLengths);
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawCast, capsule, CastKind::Capsule)->Apply(CastLengths);

// --- Steps --------------------------------------------------------------------------------

constexpr int kSettleLimit = 3000;

// Both variants first run 50 steps, one simulated second, to get past the first contacts. The
// asleep one goes on until every body rests; the awake one wakes them all before each step.
void BM_Physics_StepHouse(benchmark::State& state, bool asleep) {
  engine::Log::SetEcho(false);
  OurHouse house;
  for (int i = 0; i < 50; ++i) house.Step();
  if (asleep) {
    // Gives up after 3000 more steps, 60 simulated seconds, so that a body that keeps moving
    // cannot hang the run. The error then keeps the timed loop from running.
    for (int i = 0; i < kSettleLimit && !house.AllAsleep(); ++i) house.Step();
    if (!house.AllAsleep()) state.SkipWithError("the bodies never fell asleep");
  }
  // Read after settling, so that building the house and the warm-up steps are not counted.
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    if (!asleep) {
      // Needed before every step, since resting bodies would otherwise drop off to sleep during
      // the run. The waking is part of the measured time, here and in the raw baseline.
      for (engine::Rigidbody* body : house.bodies) body->WakeUp();
    }
    house.Step();
  }
  bench::ReportAllocations(state, "allocs_per_step", allocations);
  // Shows the state after the last step, as a check that the run measured what its name says.
  state.counters["asleep"] = house.AllAsleep() ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_Physics_StepHouse, awake, false);
BENCHMARK_CAPTURE(BM_Physics_StepHouse, asleep, true);

void BM_Physics_Baseline_RawStepHouse(benchmark::State& state, bool asleep, bool keep_static_bounds) {
  RawHouse house(keep_static_bounds);
  for (int i = 0; i < 50; ++i) house.Step();
  if (asleep) {
    for (int i = 0; i < kSettleLimit && !house.AllAsleep(); ++i) house.Step();
    if (!house.AllAsleep()) state.SkipWithError("the bodies never fell asleep");
  }
  for (auto _ : state) {
    if (!asleep) {
      // Forces the body active and sets its resting time back to zero, so that it cannot reach
      // sleep within the step.
      for (const auto& body : house.bodies) body->activate(true);
    }
    house.Step();
  }
  state.counters["asleep"] = house.AllAsleep() ? 1 : 0;
}
// The arguments after the name are asleep and keep_static_bounds, in that order.
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawStepHouse, awake, false, true);
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawStepHouse, asleep, true, true);
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawStepHouse, awake_bullet_defaults, false, false);
BENCHMARK_CAPTURE(BM_Physics_Baseline_RawStepHouse, asleep_bullet_defaults, true, false);

// --- Triggers -----------------------------------------------------------------------------

void BM_Physics_Triggers100Bodies10(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Physics::ResetSettings();
  engine::World world;
  for (int i = 0; i < 100; ++i) {
    // Zones stand 2 m apart and are 1.2 m wide, which leaves gaps of 0.8 m along each row.
    engine::GameObject* zone = Place(world, "zone", {-9.0f + 2.0f * (i % 10), 0, -9.0f + 2.0f * (i / 10)});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize({1.2f, 1.2f, 1.2f});
    box->SetIsTrigger(true);
    zone->AddComponent<Recorder>();
  }
  std::vector<engine::Rigidbody*> movers;
  for (int i = 0; i < 10; ++i) {
    // Each ball has a row to itself, so balls never meet. It starts midway between zone centres,
    // or 1 m before the first, where its 0.6 m width fits the 0.8 m gap and no trigger is touched
    // yet.
    engine::GameObject* ball = Place(world, "ball", {-10.0f + 2.0f * i, 0, -9.0f + 2.0f * i});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({i % 2 == 0 ? 6.0f : -6.0f, 0, 0});
    movers.push_back(body);
  }
  world.Step(0);  // Start callbacks, so that the recorders hear
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
  // The count is static and the benchmark function may be called several times with growing
  // iteration counts, so an earlier call's events must be dropped.
  Recorder::events = 0;
  for (auto _ : state) {
    for (engine::Rigidbody* body : movers) {
      const float x = body->Position().x;
      const float vx = body->Velocity().x;
      // Turns a ball back at either end of its row. The test on vx matters: a ball still beyond 10
      // just after turning is already heading in and must not be flipped out again.
      if ((x > 10 && vx > 0) || (x < -10 && vx < 0)) body->SetVelocity({-vx, 0, 0});
    }
    physics.RunPhase(engine::FramePhase::Physics, world);
  }
  // At 6 m/s a ball covers 0.12 m a step and meets two events every 2 m, so ten balls give about
  // 1.2 events per step, slightly fewer for the turns. The max guards against dividing by zero.
  state.counters["events_per_step"] =
      static_cast<double>(Recorder::events) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Physics_Triggers100Bodies10);

// The same world stepped by raw Bullet, with no contacts read and none delivered.
void BM_Physics_Baseline_RawTriggers100Bodies10(benchmark::State& state) {
  RawWorld raw;
  btDiscreteDynamicsWorld& world = raw.world;
  btBoxShape zone_shape(btVector3(0.6f, 0.6f, 0.6f));
  zone_shape.setMargin(kBoxMargin);
  std::vector<std::unique_ptr<btCollisionObject>> zones;
  for (int i = 0; i < 100; ++i) {
    auto& zone = zones.emplace_back(std::make_unique<btCollisionObject>());
    zone->setCollisionShape(&zone_shape);
    zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), {-9.0f + 2.0f * (i % 10), 0, -9.0f + 2.0f * (i / 10)}));
    // Setting the flags replaces the old ones, so the static flag is given again. Without contact
    // response the balls pass through, though Bullet still finds the overlaps.
    zone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    zone->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(zone.get());
  }
  btSphereShape ball_shape(0.3f);
  std::vector<std::unique_ptr<btRigidBody>> movers;
  for (int i = 0; i < 10; ++i) {
    btVector3 inertia;
    ball_shape.calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball_shape, inertia);
    info.m_startWorldTransform.setOrigin({-10.0f + 2.0f * i, 0, -9.0f + 2.0f * i});
    auto& ball = movers.emplace_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(ball.get());
    // Must follow addRigidBody, which overwrites the body's gravity with the world's; set earlier,
    // it would be lost and the balls would fall out of their rows.
    ball->setGravity({0, 0, 0});
    ball->setLinearVelocity({i % 2 == 0 ? 6.0f : -6.0f, 0, 0});
  }
  for (auto _ : state) {
    for (const auto& ball : movers) {
      const btScalar x = ball->getWorldTransform().getOrigin().x(), vx = ball->getLinearVelocity().x();
      if ((x > 10 && vx > 0) || (x < -10 && vx < 0)) ball->setLinearVelocity({-vx, 0, 0});
    }
    world.stepSimulation(kStep, 0, kStep);
  }
  // The bodies and zones are destroyed before raw, which was declared first, and Bullet's world
  // goes through the objects it still holds when it is destroyed. Taking them out here keeps it
  // from reaching freed ones.
  for (const auto& ball : movers) world.removeRigidBody(ball.get());
  for (const auto& zone : zones) world.removeCollisionObject(zone.get());
}
BENCHMARK(BM_Physics_Baseline_RawTriggers100Bodies10);

}  // namespace
