/*
 * Drives a World through its public calls and checks copying of hierarchies, searches, messages by
 * method name, transforms and the time scale. Linker carries the references and methods that
 * copying and messages are tried on, and Stepper counts physics steps. Most expected values are
 * worked out by hand; the long random test instead compares the transform's stored state with the
 * object's own after each operation. Destroying is carried out only by a Step, which matters
 * wherever object pointers are held across calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

// A record with a reference inside, kept in a list, so copying has to look for references below
// the top level of a component's fields.
struct Link {
  static constexpr const char* kTypeName = "Link";
  Ref<GameObject> target;
  int weight = 1;
  static void Describe(ClassBuilder<Link>& c) {
    c.Field("target", &Link::target);
    c.Field("weight", &Link::weight);
  }
};

class Linker : public Component {
 public:
  static constexpr const char* kTypeName = "Linker";
  static void Describe(ClassBuilder<Linker>& c) {
    c.Field("self", &Linker::self);
    c.Field("partner", &Linker::partner);
    c.Field("links", &Linker::links);
    c.Field("speed", &Linker::speed);
    c.Method("SetSpeed", &Linker::SetSpeed);
    c.Method("Count", &Linker::Count);
  }

  Ref<Linker> self;
  Ref<Linker> partner;
  std::vector<Link> links;
  float speed = 2.5f;
  // Not described as a field, unlike speed.
  int count = 0;

  void SetSpeed(float value) { speed = value; }
  void Count() { ++count; }
};

// A second receiver of the same message, to see the order of delivery.
class Counter : public Component {
 public:
  static constexpr const char* kTypeName = "Counter";
  static void Describe(ClassBuilder<Counter>& c) { c.Method("Count", &Counter::Count); }
  int count = 0;
  void Count() { count += 10; }
};

TEST(Instantiate, CopiesFieldsAndRedirectsReferencesIntoTheCopy) {
  World world;
  GameObject* outside = world.CreateObject("outside");
  auto* outsider = outside->AddComponent<Linker>();
  GameObject* root = world.CreateObject("root");
  GameObject* child = world.CreateObject("child", root);
  child->SetTag("Player");
  child->GetTransform().SetLocalPosition({1, 2, 3});
  auto* root_linker = root->AddComponent<Linker>();
  auto* child_linker = child->AddComponent<Linker>();
  root_linker->self = root_linker;
  root_linker->partner = outsider;
  // One link points into the hierarchy about to be copied and one out of it; the weights show that
  // the order is kept.
  root_linker->links = {{child, 3}, {outside, 4}};
  root_linker->speed = 7;
  child_linker->partner = root_linker;
  // The flag of a component is not among the fields Describe lists, yet the copy must take it over
  // too.
  child_linker->SetEnabled(false);

  GameObject* copy = world.Instantiate(*root);
  auto* copy_linker = copy->GetComponent<Linker>();
  // Searched below the copy, since the original child has the same name.
  GameObject* copy_child = copy->FindDescendant("child");
  ASSERT_NE(copy_child, nullptr);
  auto* copy_child_linker = copy_child->GetComponent<Linker>();

  EXPECT_EQ(copy_linker->self.Get(), copy_linker);
  EXPECT_EQ(copy_linker->partner.Get(), outsider);  // outside the copied hierarchy: kept
  ASSERT_EQ(copy_linker->links.size(), 2u);
  EXPECT_EQ(copy_linker->links[0].target.Get(), copy_child);
  EXPECT_EQ(copy_linker->links[0].weight, 3);
  EXPECT_EQ(copy_linker->links[1].target.Get(), outside);
  EXPECT_EQ(copy_linker->speed, 7);
  // The reference runs from child up to root, so it can be redirected only if the whole hierarchy
  // is taken into account.
  EXPECT_EQ(copy_child_linker->partner.Get(), copy_linker);
  EXPECT_FALSE(copy_child_linker->Enabled());
  EXPECT_EQ(copy_child->Tag(), "Player");
  EXPECT_EQ(copy_child->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
}

// Copying an object into itself or one of its descendants copies it as it was.
TEST(Instantiate, IntoItsOwnHierarchyCopiesTheOriginalOnce) {
  World world;
  GameObject* root = world.CreateObject("root");
  GameObject* child = world.CreateObject("child", root);
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // The first round puts a copy of root under root, and that copy has one child. By the second
  // round root has two children, the original and the first copy, so the new copy has two as well.
  // The copy itself must not turn up in what is copied.
  for (GameObject* place : {root, child}) {
    const std::size_t before = place->Children().size();
    GameObject* copy = world.Instantiate(*root, place);
    ASSERT_EQ(place->Children().size(), before + 1);
    EXPECT_EQ(place->Children().back(), copy);
    EXPECT_EQ(copy->Parent(), place);
    // Without a position of its own to keep, the copy sits at the local origin under its new
    // parent, as the original did at the top.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3{});
    ASSERT_EQ(copy->Children().size(), root == place ? 1u : 2u) << "the first copy is the root's child by now";
    EXPECT_EQ(copy->Children().front()->GetTransform().LocalPosition(), (Vector3{1, 0, 0}));
  }
}

TEST(Finding, ActiveObjectsOnlyInCreationOrder) {
  World world;
  GameObject* first = world.CreateObject("twin");
  GameObject* second = world.CreateObject("twin");
  first->SetTag("Player");
  second->SetTag("Player");
  second->AddComponent<Linker>();
  GameObject* holder = world.CreateObject("holder");
  GameObject* hidden = world.CreateObject("hidden", holder);
  hidden->AddComponent<Linker>();

  // Both objects match by name and by tag; the one created first wins.
  EXPECT_EQ(world.FindByName("twin"), first);
  EXPECT_EQ(world.FindWithTag("Player"), first);
  first->SetActive(false);
  EXPECT_EQ(world.FindByName("twin"), second);
  EXPECT_EQ(world.FindWithTag("Player"), second);
  EXPECT_EQ(world.FindAllWithTag("Player"), std::vector<GameObject*>{second});

  // The second Linker is on an object whose parent is still active, so both are found until the
  // holder is switched off.
  EXPECT_EQ(world.FindObjectsOfType<Linker>().size(), 2u);
  holder->SetActive(false);
  EXPECT_EQ(world.FindByName("hidden"), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Linker>().size(), 1u);
  // A path reaches inactive objects too.
  EXPECT_EQ(world.FindByPath("holder/hidden"), hidden);

  second->SetName("renamed");
  // Null, because one twin is inactive and the other has just been renamed; the search must follow
  // the new name.
  EXPECT_EQ(world.FindByName("twin"), nullptr);
  EXPECT_EQ(world.FindByName("renamed"), second);
}

TEST(Messages, GoToEveryComponentOfferingTheMethodWithConvertedArguments) {
  World world;
  GameObject* object = world.CreateObject("o");
  auto* linker = object->AddComponent<Linker>();
  auto* counter = object->AddComponent<Counter>();
  // True when at least one component took the message. Here both did, each counting in its own
  // way.
  EXPECT_TRUE(object->SendMessage("Count"));
  EXPECT_EQ(linker->count, 1);
  EXPECT_EQ(counter->count, 10);
  EXPECT_TRUE(object->SendMessage("SetSpeed", 4));  // an int widens to the float parameter
  EXPECT_EQ(linker->speed, 4.0f);
  // A text cannot become a float, so no component takes the message, and the answer is the same as
  // for a method nobody has.
  EXPECT_FALSE(object->SendMessage("SetSpeed", std::string("fast")));
  EXPECT_FALSE(object->SendMessage("Nobody"));
}

TEST(Transform, InverseTransformPointUndoesAScaledRotatedParent) {
  World world;
  GameObject* parent = world.CreateObject("parent");
  Transform& p = parent->GetTransform();
  // Position, turn and scale are all different from their defaults, so leaving one out, or undoing
  // them in the wrong order, changes the result.
  p.SetPosition({10, 0, 0});
  p.SetRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  GameObject* child = world.CreateObject("child", parent);
  Transform& c = child->GetTransform();
  c.SetLocalPosition({0, 0, 1});
  // Local forward 1, scaled to 2, turned +90 about Y: 2 along +X from the parent.
  const Vector3 world_position = c.Position();
  EXPECT_NEAR(world_position.x, 12, 1e-4);
  EXPECT_NEAR(world_position.y, 0, 1e-4);
  EXPECT_NEAR(world_position.z, 0, 1e-4);
  const Vector3 local = p.InverseTransformPoint({10, 4, -6});
  // (0, 4, -6) from the parent, turned back -90 about Y: (6, 4, 0), halved.
  EXPECT_NEAR(local.x, 3, 1e-4);
  EXPECT_NEAR(local.y, 2, 1e-4);
  EXPECT_NEAR(local.z, 0, 1e-4);
  // Going there and back must return to the starting point, whose z was -6.
  const Vector3 back = p.TransformPoint(local);
  EXPECT_NEAR(back.z, -6, 1e-4);
}

TEST(Transform, SetParentKeepsTheWorldPlacementUnlessTold) {
  World world;
  GameObject* parent = world.CreateObject("parent");
  parent->GetTransform().SetPosition({5, 0, 0});
  parent->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
  GameObject* a = world.CreateObject("a");
  a->GetTransform().SetPosition({1, 1, 1});
  // By default the world placement stays, so the local one has to make up for the parent's offset
  // and half turn.
  a->GetTransform().SetParent(&parent->GetTransform());
  EXPECT_NEAR(Vector3::Distance(a->GetTransform().Position(), {1, 1, 1}), 0, 1e-4);
  EXPECT_NEAR(Quaternion::Angle(a->GetTransform().Rotation(), Quaternion::Identity()), 0, 1e-2);

  GameObject* b = world.CreateObject("b");
  b->GetTransform().SetLocalPosition({1, 0, 0});
  // With false the local position stays (1, 0, 0). The parent's half turn about Y makes it (-1, 0,
  // 0), and with the parent at x = 5 the world x is 4.
  b->GetTransform().SetParent(&parent->GetTransform(), false);
  EXPECT_NEAR(Vector3::Distance(b->GetTransform().Position(), {4, 0, 0}), 0, 1e-4);
}

// The transform keeps its parent and its object's activity for walks that skip the
// object; every way the hierarchy changes must keep them equal to the object's own.
TEST(Transform, KnowsItsParentAndItsObjectsActivityThroughEveryHierarchyChange) {
  World world;
  // A fixed seed, so that a failing step can be repeated.
  std::mt19937 random(7);
  auto pick = [&](const std::vector<GameObject*>& from) -> GameObject* {
    if (from.empty()) return nullptr;
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  // Collects the objects by walking down from the roots, parents before their children.
  auto live = [&] {
    std::vector<GameObject*> found;
    // A lambda cannot name itself, so it is handed to itself as the first argument.
    auto walk = [&](auto& self, GameObject* object) -> void {
      found.push_back(object);
      for (GameObject* child : object->Children()) self(self, child);
    };
    for (GameObject* root : world.Roots()) walk(walk, root);
    return found;
  };
  for (int step = 0; step < 600; ++step) {
    // Gathered afresh in each round, because a Step may have freed objects seen in the round
    // before.
    const std::vector<GameObject*> objects = live();
    GameObject* some = pick(objects);
    // About one time in four there is no second object, which stands for the top level.
    GameObject* other = random() % 4 == 0 ? nullptr : pick(objects);
    // Below four objects the step can only create, so the other cases have an object to work on
    // even at the start.
    switch (objects.size() < 4 ? 0 : random() % 6) {
      case 0: world.CreateObject("made", other); break;
      case 1: some->SetActive(random() % 3 == 0); break;
      // The second object may be the first one itself or lie beneath it; whatever SetParent makes
      // of that, the two views must still agree.
      case 2: some->GetTransform().SetParent(other ? &other->GetTransform() : nullptr, random() % 2 == 0); break;
      case 3:
        // A copy takes the whole hierarchy along and can go into itself, so without this bound the
        // number of objects could grow out of hand.
        if (objects.size() < 300) world.Instantiate(*some, other);
        break;
      case 4: world.Destroy(some); break;
      case 5: world.Step(kFrame); break;
    }
    // Checked after each operation and for the whole world, since one change of parent or activity
    // reaches down to the descendants.
    for (GameObject* object : live()) {
      const Transform& transform = object->GetTransform();
      const Transform* parent = object->Parent() ? &object->Parent()->GetTransform() : nullptr;
      ASSERT_EQ(transform.Parent(), parent) << "step " << step;
      ASSERT_EQ(transform.ActiveInHierarchy(), object->ActiveInHierarchy()) << "step " << step;
    }
  }
}

TEST(Transform, TranslateAndRotateInOwnOrWorldAxes) {
  World world;
  Transform& t = world.CreateObject("t")->GetTransform();
  // The quarter turn about Y points the object's forward along world +X, so its own axes and the
  // world's give different results.
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  t.Translate({0, 0, 1});  // own forward is world right
  EXPECT_NEAR(Vector3::Distance(t.Position(), {1, 0, 0}), 0, 1e-5);
  t.Translate({0, 0, 1}, Space::World);
  EXPECT_NEAR(Vector3::Distance(t.Position(), {1, 0, 1}), 0, 1e-5);

  // The same quarter turn about X is now applied to two objects that start alike, once in their
  // own axes and once in the world's.
  Transform& self = world.CreateObject("self")->GetTransform();
  self.SetRotation(Quaternion::Euler(0, 90, 0));
  self.Rotate({90, 0, 0}, Space::Self);  // about its own right axis: the forward tips down
  EXPECT_NEAR(Vector3::Distance(self.Forward(), {0, -1, 0}), 0, 1e-5);

  Transform& fixed = world.CreateObject("fixed")->GetTransform();
  fixed.SetRotation(Quaternion::Euler(0, 90, 0));
  fixed.Rotate({90, 0, 0}, Space::World);  // about world X, along which it faces: the up turns forward
  EXPECT_NEAR(Vector3::Distance(fixed.Forward(), {1, 0, 0}), 0, 1e-5);
  EXPECT_NEAR(Vector3::Distance(fixed.Up(), {0, 0, 1}), 0, 1e-5);
}

struct Stepper : Component {
  static constexpr const char* kTypeName = "Stepper";
  static void Describe(ClassBuilder<Stepper>&) {}
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST(TimeScale, ChangesAreRefusedWhenNegativeAndStopPhysicsAtZero) {
  World world;
  auto* stepper = world.CreateObject("s")->AddComponent<Stepper>();
  // A negative scale is ignored rather than clamped, so the clock stays at 1 and the count below
  // is undisturbed.
  world.SetTimeScale(-1);
  EXPECT_EQ(world.Clock().TimeScale(), 1.0f);
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  EXPECT_EQ(stepper->steps, 50);  // one second of 0.02 s steps
  world.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  // Sixty more frames at scale 0 add no step to the 50.
  EXPECT_EQ(stepper->steps, 50);
}

TEST(TimeScale, AHugeScaleRunsAtMostASecondOfPhysicsAFrameAndOneTooLargeIsRefused) {
  World world;
  auto* stepper = world.CreateObject("s")->AddComponent<Stepper>();
  // A finite float, yet too large a scale: it is refused, and the scale stays at 1 instead of
  // moving to the maximum.
  world.SetTimeScale(3e38f);
  EXPECT_EQ(world.Clock().TimeScale(), 1.0f);
  world.SetTimeScale(FrameClock::kMaxTimeScale);
  std::int64_t last = world.Clock().ScaledTicks();
  for (int i = 0; i < 10; ++i) {
    world.Step(FrameClock::kMaxFrameTicks);
    // Each of these frames reaches the cap on physics steps exactly, so the total grows by the
    // same amount every time.
    EXPECT_EQ(stepper->steps, (i + 1) * FrameClock::kMaxFixedStepsPerFrame);
    EXPECT_GE(world.Clock().ScaledTicks(), last);  // the scaled clock ends rather than wraps
    last = world.Clock().ScaledTicks();
  }
  EXPECT_TRUE(std::isfinite(world.Clock().Time()));
  // What the huge scale owed is dropped: at 1 the physics steps as before.
  world.SetTimeScale(1);
  // Counting starts over, so physics time left behind by the huge scale would show up as more than
  // 50 steps.
  stepper->steps = 0;
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  EXPECT_EQ(stepper->steps, 50);
}

}  // namespace
}  // namespace engine
