/*
 * Checks which objects hear that a trigger collider and another collider have begun or stopped
 * touching, and in what order. The tests place colliders in the fixture's world, put a recorder on
 * those that should be heard, advance the physics by whole steps and compare the shared journal
 * with an exact list. Moves made through a transform or a velocity show up in the journal after
 * the next step, so a step comes between a change and its check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace engine::physics_test {
namespace {

// Shared by the recorders of a test, so it also fixes the order of calls between objects. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> journal;

// Writes "object:enter:other" and "object:exit:other".
class ContactRecorder : public Component {
 public:
  static constexpr const char* kTypeName = "ContactRecorder";
  static void Describe(ClassBuilder<ContactRecorder>&) {}
  // The listener's name comes first: "ball:enter:zone" is written by the recorder on the ball.
  void OnTriggerEnter(Collider& other) override { journal.push_back(Owner().Name() + ":enter:" + other.Owner().Name()); }
  void OnTriggerExit(Collider& other) override { journal.push_back(Owner().Name() + ":exit:" + other.Owner().Name()); }
};

class Triggers : public PhysicsFixture {
 public:
  void SetUp() override {
    PhysicsFixture::SetUp();
    journal.clear();
  }
  template <class C>
  C* Recorded(C* collider) {
    // C is a template parameter, so the template keyword is needed for the < to be read as the
    // start of an argument list. The collider is handed back so that calls can nest, as in
    // Body(Recorded(Sphere(...))).
    collider->Owner().template AddComponent<ContactRecorder>();
    return collider;
  }
  // The sizes are full edge lengths: a zone at the origin reaches from -1 to 1 on each axis.
  BoxCollider* Zone(Vector3 position = {0, 0, 0}) {
    BoxCollider* zone = Recorded(Box("zone", position, {2, 2, 2}));
    zone->SetIsTrigger(true);
    return zone;
  }
  // Frames until the journal changes, at most `limit`; how many it took.
  int StepsUntilNews(int limit) {
    const std::size_t before = journal.size();
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      // News in the first step gives 1; -1 means the journal kept its length through all the
      // steps.
      if (journal.size() != before) return i;
    }
    return -1;
  }
};

TEST_F(Triggers, ADynamicBodyPassingThroughEntersAndLeavesOnce) {
  Zone();
  Rigidbody* ball = Body(Recorded(Sphere("ball", {-3, 0, 0}, 0.5f)), false);
  ball->SetVelocity({5, 0, 0});
  // The ball has to get beyond x = 1.5, the zone's face at 1 plus the radius 0.5, before the exits
  // are due.
  Steps(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:enter:ball", "ball:enter:zone", "zone:exit:ball",
                                                "ball:exit:zone"}));
}

TEST_F(Triggers, AKinematicBodyMovedByItsTransformCountsToo) {
  Zone();
  Rigidbody* hero = Body(Recorded(Capsule("hero", {-3, 0, 0}, 0.5f, 2)));
  hero->SetIsKinematic(true);
  // 60 moves of 0.1 carry the hero from -3 to 3, clear of the zone on the far side.
  for (int i = 0; i < 60; ++i) {
    hero->GetTransform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:enter:hero", "hero:enter:zone", "zone:exit:hero",
                                                "hero:exit:zone"}));
}

TEST_F(Triggers, PairsWithoutABodyOrOfTwoTriggersNeverReport) {
  Zone();
  Recorded(Box("wall", {0.5f, 0, 0}, {1, 1, 1}));                      // static against static
  Rigidbody* bone = Body(Recorded(Sphere("bone", {-0.5f, 0, 0}, 0.3f)));  // a trigger on a body
  bone->SetIsKinematic(true);
  bone->Owner().GetComponent<SphereCollider>()->SetIsTrigger(true);
  Steps(5);
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // journal.
  EXPECT_TRUE(journal.empty()) << journal.front();
  // The same trigger body against a solid static collider does report.
  bone->GetTransform().SetPosition({0.5f, 0.2f, 0});
  // The bone still overlaps the zone here, but that pair is two triggers and adds no lines.
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"bone:enter:wall", "wall:enter:bone"}));
}

TEST_F(Triggers, AChildColliderReportsToTheObjectOfItsBodyAsWell) {
  Zone();
  GameObject* hero = Place("hero", {-3, 0, 0});
  hero->AddComponent<ContactRecorder>();
  hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Recorded(Sphere("foot", {-3, 0, 0}, 0.4f, hero));
  hero->GetTransform().SetPosition({0, 0, 0});
  Steps(1);
  // The zone hears once, about the object that has the collider. The hero has no collider of its
  // own and hears through its body.
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:enter:foot", "foot:enter:zone", "hero:enter:zone"}));
}

TEST_F(Triggers, ATriggerRidingOnASolidBodyReportsForItAndItsBody) {
  Recorded(Box("crate", {0, 0, 0}, {1, 1, 1}));
  Rigidbody* hero = Body(Recorded(Capsule("hero", {-3, 0, 0}, 0.3f, 2)));
  hero->SetIsKinematic(true);
  Recorded(Box("sensor", {-2.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, &hero->Owner()))->SetIsTrigger(true);
  // The sensor starts at -2.75 and the capsule ends at -2.7, so they overlap, yet two colliders of
  // one body write nothing.
  Steps(1);
  hero->GetTransform().SetPosition({-1.2f, 0, 0});  // the sensor reaches the crate, the capsule does not
  // At -1.2 the sensor spans -0.95 to -0.45 and passes the crate's face at -0.5; the capsule ends
  // at -0.9.
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"sensor:enter:crate", "hero:enter:crate", "crate:enter:sensor"}));
}

TEST_F(Triggers, ContactEndsSilentlyWhenASideLeavesTheSimulation) {
  BoxCollider* zone = Zone();
  Rigidbody* ball = Body(Recorded(Sphere("ball", {0, 0, 0}, 0.5f)), false);
  Steps(1);
  // Both enters must be there first, or the silence checked below would prove nothing.
  ASSERT_EQ(journal.size(), 2u);
  journal.clear();
  // Deactivated mid-contact: no exit on either side; back while still inside, a new enter.
  zone->Owner().SetActive(false);
  Steps(3);
  EXPECT_TRUE(journal.empty());
  zone->Owner().SetActive(true);
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:enter:ball", "ball:enter:zone"}));
  journal.clear();
  // Destroyed mid-contact: the zone hears nothing.
  world.Destroy(&ball->Owner());
  Steps(3);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Triggers, OnlyEnabledComponentsHearAndASleepingBodyStaysInside) {
  BoxCollider* zone = Zone();
  zone->Owner().GetComponent<ContactRecorder>()->SetEnabled(false);
  // The floor's top is at -1, exactly the underside of the crate, so the crate starts at rest.
  Box("floor", {0, -1.5f, 0}, {10, 1, 10});
  Rigidbody* crate = Body(Recorded(Box("crate", {0, -0.5f, 0}, {1, 1, 1})));
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"crate:enter:zone"}));
  zone->Owner().GetComponent<ContactRecorder>()->SetEnabled(true);
  Steps(200);
  EXPECT_TRUE(crate->IsSleeping());
  // Neither falling asleep nor switching the zone's recorder back on during the contact adds a
  // line.
  EXPECT_EQ(journal.size(), 1u);
  // The crate leaves: now the zone hears it too.
  crate->GetTransform().SetPosition({5, -0.5f, 0});
  EXPECT_EQ(StepsUntilNews(3), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"crate:enter:zone", "zone:exit:crate", "crate:exit:zone"}));
}

TEST_F(Triggers, MakingABodysColliderATriggerEndsAndBeginsContacts) {
  Zone();
  Rigidbody* bone = Body(Recorded(Sphere("bone", {0, 0, 0}, 0.3f)), false);
  bone->SetIsKinematic(true);
  // The post begins at 0.25 and the bone reaches 0.3, so they overlap from the start, but as two
  // solid colliders they write nothing.
  Recorded(Box("post", {0.5f, 0, 0}, {0.5f, 2, 0.5f}));
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:enter:bone", "bone:enter:zone"}));
  journal.clear();
  // The ragdoll's switch: the bone's collider becomes a trigger, its body stays.
  bone->Owner().GetComponent<SphereCollider>()->SetIsTrigger(true);
  Steps(1);
  // The bone and the zone are now two triggers, which ends their contact, while the bone and the
  // solid post become a reporting pair. The exits come before the enters.
  EXPECT_EQ(journal, (std::vector<std::string>{"zone:exit:bone", "bone:exit:zone", "bone:enter:post",
                                                "post:enter:bone"}));
}

}  // namespace
}  // namespace engine::physics_test
