// Climbing: what climb detection finds and how it classifies it, then hanging, the ends
// of a ledge, shimmying into the next ledge, the pull-up, jumping off and leaving.

#include <cmath>
#include <ostream>
#include <string>

#include "game/hero/ClimbButton.h"
#include "tests/game/hero/ClimbFixture.h"

namespace game::hero_test {
namespace {

// The hero stands at the origin facing +Z; her hands are 2.12 up.
constexpr float kHands = 2.12f;

// One detection, called as the handlers call it, with the climb key down.
void Detect(HeroCtrl& hero, float v) {
  // Sets the controller's fields directly and runs the check without a step, so the tests can read
  // the outcome at once. The hero keeps what a detection wrote, so a second call in the same test
  // starts from the first one's result.
  hero.v = v;
  hero.doClimb = true;
  hero.CheckClimb();
}

// One stick value, ledge height and hero state, with whether the ledge must be caught.
struct ReachCase {
  const char* name;
  float v;
  float gap;  // from the top of the probe to the ledge's underside
  bool grounded;
  BaseState state;
  bool found;
};
// GoogleTest calls this to print a failing case by its name instead of dumping its bytes.
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class ClimbReach : public ClimbFixture, public testing::WithParamInterface<ReachCase> {};

TEST_P(ClimbReach, NeedsTheStickBeyondPointTwoAndReachesPointFourInTheAirOnFoot) {
  const ReachCase& c = GetParam();
  // With a gap of 0 the ledge's position lies 0.4 above the hands. A gap of 0.35 therefore puts it
  // at 2.12 + 0.4 + 0.35 = 2.87, and one of 3.1 puts it at 5.62.
  Ledge("climbObject", {0, kHands + 0.4f + c.gap, 0.3f});
  hero->grounded = c.grounded;
  hero->baseState = c.state;
  Detect(*hero, c.v);
  // The flag, the state and the kinematic body must change together: a miss leaves the state at
  // None and the body under physics.
  EXPECT_EQ(hero->isClimb, c.found);
  EXPECT_EQ(hero->climbState, c.found ? ClimbState::Climb : ClimbState::None);
  EXPECT_EQ(rb->IsKinematic(), c.found);
}

// The short reach needs both conditions, airborne and on foot. A gap of 0.5 is missed there but
// found from the ground, and one of 2.9 is found in the air once the base state is Climb. The
// stick limit is inclusive: 0.2 detects and 0.19999 does not.
INSTANTIATE_TEST_SUITE_P(
    Hero, ClimbReach,
    testing::Values(ReachCase{"StickAtPointTwoCountsAsAbove", 0.2f, 0.5f, true, BaseState::Base, true},
                    ReachCase{"StickJustBelowPointTwo", 0.19999f, 0.5f, true, BaseState::Base, false},
                    ReachCase{"StickAtRest", 0, 0.5f, true, BaseState::Base, false},
                    ReachCase{"AirborneOnFootShort", 1, 0.35f, false, BaseState::Base, true},
                    ReachCase{"AirborneOnFootBeyondPointFour", 1, 0.5f, false, BaseState::Base, false},
                    ReachCase{"AirborneWhileClimbing", 1, 2.9f, false, BaseState::Climb, true},
                    ReachCase{"GroundedBeyondTheReach", 1, 3.1f, true, BaseState::Base, false}),
    [](const testing::TestParamInfo<ReachCase>& param) { return std::string(param.param.name); });

// There is no ledge here, so the check writes its reach even when it finds nothing. The airborne
// 0.4 stays in the field until the grounded detection replaces it with 3.
TEST_F(ClimbFixture, TheReachIsKeptAsLastWritten) {
  hero->grounded = false;
  Detect(*hero, 1);
  EXPECT_FLOAT_EQ(hero->climbCheckDistance, 0.4f);
  hero->grounded = true;
  Detect(*hero, 1);
  EXPECT_FLOAT_EQ(hero->climbCheckDistance, 3);
}

TEST_F(ClimbFixture, ALedgeTurnedSixtyDegreesOrMoreIsIgnored) {
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f}, 2, 59);
  Detect(*hero, 1);
  EXPECT_EQ(hero->curT.Get(), &ledge->GetTransform());
  // Both results of the first detection are cleared by hand. They would otherwise still be set,
  // and the checks below could not tell a ledge that was ignored from one that was found again.
  hero->curT = nullptr;
  hero->isClimb = false;
  ledge->GetTransform().SetEulerAngles({0, 61, 0});
  Detect(*hero, 1);
  EXPECT_EQ(hero->curT.Get(), nullptr);
  EXPECT_FALSE(hero->isClimb);
}

TEST_F(ClimbFixture, TheSameObjectKeepsItsPointAndAnotherTakesItsOwn) {
  Ledge("climbObject", {0, 3, 0.3f}, 4);
  Detect(*hero, 1);
  const Vector3 first = hero->nextPoint;
  // She is still under the same ledge, which is 4 wide and so runs from -2 to 2. The point is
  // taken when the object changes, not refreshed as she moves along it.
  hero->GetTransform().SetPosition({0.8f, 0, 0});
  Detect(*hero, 1);
  EXPECT_EQ(hero->nextPoint, first);

  GameObject* other = Ledge("climbObject", {0.8f, 3.6f, 0.3f}, 0.4f);
  // Raised by 0.7, her hands are at 2.82. The new ledge is then 3.6 - 2.82 - 0.4 = 0.38 above the
  // probe, while the old one at 3 gives -0.22, so the probe already overlaps it and the new ledge
  // is the one ahead.
  hero->GetTransform().SetPosition({0.8f, 0.7f, 0});
  Detect(*hero, 1);
  ASSERT_EQ(hero->curT.Get(), &other->GetTransform());
  EXPECT_NEAR(hero->nextPoint.y, 3.6f, 1e-3f);
}

// The object's name, the stick's sign and the ground contact go in; the remaining fields are what
// the detection must leave behind.
struct KindCase {
  const char* name;
  const char* object;
  float v;
  bool grounded;
  ClimbState state;
  bool kinematic;
  bool top;
  bool overhang;
};
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class ClimbKind : public ClimbFixture, public testing::WithParamInterface<KindCase> {};

// Up: the underside 0.3 above the probe, within reach in the air too. Down: the top 0.52 below it.
TEST_P(ClimbKind, IsToldByTheObjectsNameAlone) {
  const KindCase& c = GetParam();
  const bool up = c.v > 0;
  // Upward cases put the object at 2.12 + 0.7 = 2.82, downward ones at 2.12 - 1.12 = 1.
  Ledge(c.object, {0, up ? kHands + 0.7f : kHands - 0.4f - 0.52f - 0.2f, 0.3f});
  hero->grounded = c.grounded;
  // Raised beforehand, so that the last check can tell a flag that was lowered from one that was
  // never set.
  animator->SetBool("Top", true);
  Detect(*hero, c.v);
  // This holds for every case, even those whose state stays None and whose body stays under
  // physics. The flag says that the probe hit something, not that she took hold of it.
  EXPECT_TRUE(hero->isClimb);
  EXPECT_EQ(hero->climbUp, up);
  EXPECT_FALSE(hero->climbLong);
  EXPECT_EQ(hero->climbState, c.state);
  EXPECT_EQ(rb->IsKinematic(), c.kinematic);
  EXPECT_EQ(hero->isTop, c.top);
  EXPECT_EQ(hero->isOverhang, c.overhang);
  // Only a downward detection lowers "Top".
  EXPECT_EQ(animator->GetBool("Top"), up);
}

// A wall depends on more than its name: from the ground it gives Wall, in the air Area, and from
// above nothing. It also sets the top flag, which an area does not. Names outside the known set
// are hit but leave the state at None.
INSTANTIATE_TEST_SUITE_P(
    Hero, ClimbKind,
    testing::Values(KindCase{"Ledge", "climbObject", 1, true, ClimbState::Climb, true, false, false},
                    KindCase{"LedgeBelow", "climbObject", -1, true, ClimbState::Climb, true, false, false},
                    KindCase{"Overhang", "climbObjectOh", 1, true, ClimbState::Climb, true, false, true},
                    KindCase{"TopEdge", "climbObjectTop", 1, true, ClimbState::Climb, true, true, false},
                    KindCase{"TopEdgeBelowIsClearedThenSetAgain", "climbObjectTop", -1, true, ClimbState::Climb, true,
                             true, false},
                    KindCase{"TopOverhang", "climbObjectTopOh", 1, true, ClimbState::Climb, true, true, true},
                    KindCase{"WallFromTheGround", "climbWall", 1, true, ClimbState::Wall, true, true, false},
                    KindCase{"WallInTheAir", "climbWall", 1, false, ClimbState::Area, true, true, false},
                    KindCase{"WallFromAbove", "climbWall", -1, true, ClimbState::None, false, false, false},
                    KindCase{"Area", "climbArea", 1, true, ClimbState::Area, true, false, false},
                    KindCase{"AreaBelow", "climbArea", -1, true, ClimbState::Area, true, false, false},
                    KindCase{"AnythingElse", "shelf", 1, true, ClimbState::None, false, false, false}),
    [](const testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

TEST_F(ClimbFixture, APendingTopEdgeStopsUpwardDetectionAndFarTargetsAreLong) {
  GameObject* far = Ledge("climbObject", {0, kHands + 0.4f + 1.5f, 0.3f});
  // The pending top edge alone blocks the detection: the same ledge is found below once the flag
  // is lowered. It is 1.5 above the probe and counts as long, whereas the 0.3 of the
  // classification cases does not.
  hero->isTop = true;
  Detect(*hero, 1);
  EXPECT_FALSE(hero->isClimb);
  hero->isTop = false;
  Detect(*hero, 1);
  EXPECT_EQ(hero->curT.Get(), &far->GetTransform());
  EXPECT_TRUE(hero->climbLong);
}

TEST_F(ClimbFixture, TheKeyHangsTheHeroUnderTheLedgeWithTheClimbController) {
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f});
  ClimbOnto(ledge);
  EXPECT_TRUE(animator->Controller() == hero->animCtrl.climb);
  const Vector3 local = ledge->GetTransform().InverseTransformPoint(hero->GetTransform().Position());
  // In the ledge's own space her feet belong 2.12 below its origin, which brings her hands level
  // with it. The tolerance is wide here because she is still closing in; after 60 more steps it
  // shrinks to 0.006, and she hangs 0.2 in front.
  EXPECT_NEAR(local.y, -kHands, 0.11f);
  EXPECT_LT(local.z, 0);
  EXPECT_FALSE(animator->GetBool("ClimbShort"));
  Steps(60);
  const Vector3 settled = ledge->GetTransform().InverseTransformPoint(hero->GetTransform().Position());
  EXPECT_NEAR(settled.y, -kHands, 0.006f);
  EXPECT_NEAR(settled.z, -0.2f, 0.006f);
  EXPECT_TRUE(rb->IsKinematic());
}

// A position along the ledge and what the climb key must do there: lean, let go or look for
// another ledge.
struct EndCase {
  const char* name;
  float x;
  bool hang_right;
  bool hang_left;
  bool lets_go;
  bool redetects;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class LedgeEnd : public ClimbFixture, public testing::WithParamInterface<EndCase> {};

// A higher ledge is in reach, and the climb key goes down with the stick forward.
TEST_P(LedgeEnd, LeansFromPointFourFourLetsGoAtPointFiveAndRedetectsOnlyInside) {
  const EndCase& c = GetParam();
  // The ledge is 1 wide, so x = 0.5 and x = -0.5 are its very ends.
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f}, 1);
  GameObject* higher = Ledge("climbObject", {0, 4.5f, 0.3f}, 4);
  HangAt(ledge, c.x);
  ClimbKey(0.5f);
  EXPECT_EQ(animator->GetBool("HangR"), c.hang_right);
  EXPECT_EQ(animator->GetBool("HangL"), c.hang_left);
  // Comparing two truth values checks both directions: she lets go where expected and holds on
  // elsewhere. The next line does the same for taking the higher ledge.
  EXPECT_EQ(hero->climbState == ClimbState::None, c.lets_go);
  EXPECT_EQ(hero->curT.Get() == &higher->GetTransform(), c.redetects);
}

// From 0.44 up to the end she leans but neither lets go nor takes the higher ledge. At 0.43 there
// is no lean and the higher ledge is taken.
INSTANTIATE_TEST_SUITE_P(Hero, LedgeEnd,
                         testing::Values(EndCase{"Inside", 0.43f, false, false, false, true},
                                         EndCase{"RightLean", 0.44f, true, false, false, false},
                                         EndCase{"RightEnd", 0.5f, true, false, true, false},
                                         EndCase{"LeftLean", -0.44f, false, true, false, false},
                                         EndCase{"LeftEnd", -0.5f, false, true, true, false}),
                         [](const testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST_F(ClimbFixture, AShimmyIntoAParallelLedgeTurnsTheCornerAtOnce) {
  GameObject* first = Ledge("climbObject", {0, 3, 0.3f}, 2);
  // The first ledge ends at x = 1 and this one begins at 2.1 - 1 = 1.1, which leaves a gap of 0.1
  // between them.
  GameObject* next = Ledge("climbObject", {2.1f, 3, 0.3f}, 2);
  hero->rotSpeed = 0;  // the stick would turn her; the corner needs her in line
  HangAt(first, 0.4f);
  ASSERT_GT(StepsUntil([this] { return SettledIn("Hang"); }), 0);
  joystick->Hold({1, 0});
  // A single step with the stick to the right is enough to switch ledges. The stick is released
  // before the next step, which by itself ends the corner and lowers its flag.
  Steps();
  joystick->Hold({0, 0});
  ASSERT_EQ(hero->curT.Get(), &next->GetTransform());
  EXPECT_EQ(hero->climbState, ClimbState::Corner);
  EXPECT_TRUE(animator->GetBool("CornerR"));
  EXPECT_FLOAT_EQ(hero->cornerReach, 0.4f);
  Steps();
  EXPECT_EQ(hero->climbState, ClimbState::Edge);
  EXPECT_FALSE(animator->GetBool("CornerR"));
}

TEST_F(ClimbFixture, ShimmyingUsesTheCycleHalvesInOppositeOrder) {
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f}, 20);
  hero->moveSpeed = 0;  // only the shimmy moves her along the ledge
  HangAt(ledge, 0);
  ASSERT_GT(StepsUntil([this] { return SettledIn("Hang"); }), 0);
  for (const float h : {1.0f, -1.0f}) {
    SCOPED_TRACE(h);
    joystick->Hold({h, 0});
    for (int i = 0; i < 30; ++i) {
      const float x = hero->GetTransform().Position().x;
      Steps();
      // The whole part of the normalized time counts finished loops, so the fraction is the place
      // within the current cycle.
      const float cycle = hero->st.NormalizedTime() - std::floor(hero->st.NormalizedTime());
      // Moving right is fast in the first half of the cycle, moving left in the second. A fast
      // step covers 0.9 * 0.02 = 0.018 and a slow one 0.3 * 0.02 = 0.006.
      const bool fast = (cycle < 0.5f) == (h > 0);
      EXPECT_NEAR(hero->GetTransform().Position().x - x, h * (fast ? 0.9f : 0.3f) * 0.02f, 1e-4f);
    }
  }
}

TEST_F(ClimbFixture, ThePullUpReleasesTheBodyPastSixtyPercentAndEndsOnFoot) {
  // The roof's top is at 3.1 + 0.1 = 3.2, the height at which she must stand in the end.
  Box("Roof", {0, 3.1f, 1.2f}, {4, 0.2f, 2});
  GameObject* edge = Ledge("climbObjectTop", {0, 3, 0.3f});
  ClimbOnto(edge);
  ASSERT_TRUE(hero->isTop);
  // With the stick at rest the key starts the pull-up, because the ledge she hangs from is a top
  // edge.
  ClimbKey(0);
  ASSERT_EQ(hero->climbState, ClimbState::Top);
  bool released = false;
  const int steps = StepsUntil([&] {
    const engine::AnimatorStateInfo& pull = hero->st;
    // Transitions and times past the clip's end are left out, since the 60 % rule is checked on
    // the pull-up state alone.
    if (pull.IsTag("Top") && !animator->IsInTransition(0) && pull.NormalizedTime() <= 1) {
      EXPECT_EQ(rb->IsKinematic(), pull.NormalizedTime() <= 0.6f) << pull.NormalizedTime();
      // Records that a step past 60 % was really seen. Without it the test could pass although the
      // released part was never sampled.
      released = released || !rb->IsKinematic();
    }
    return hero->baseState == BaseState::Base;
  });
  ASSERT_GT(steps, 0);
  EXPECT_TRUE(released);
  EXPECT_FALSE(hero->isTop);
  EXPECT_EQ(hero->curT.Get(), nullptr);
  EXPECT_TRUE(animator->Controller() == hero->animCtrl.baseC);
  Steps(50);
  EXPECT_TRUE(hero->grounded);
  EXPECT_NEAR(hero->GetTransform().Position().y, 3.2f, 0.05f);
}

class JumpOff : public ClimbFixture, public testing::WithParamInterface<float> {};

// The exit takes three steps. The first lets go and notes whether a jump is wanted, the second
// returns her to the on-foot state with a dynamic body, and the third turns the note into the
// animator's "Jump" and clears it.
TEST_P(JumpOff, DropsTheHeroAndAsksForTheJumpOnlyWithTheStick) {
  const float stick = GetParam();
  ClimbOnto(Ledge("climbObject", {0, 3, 0.3f}));
  joystick->Hold({0, stick});
  Tap({"space"});
  Steps();
  EXPECT_EQ(hero->climbState, ClimbState::None);
  EXPECT_EQ(hero->jumpOffNext, stick != 0);
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FALSE(rb->IsKinematic());
  Steps();  // the first step on foot, in the air
  EXPECT_FALSE(hero->jumpOffNext);
  EXPECT_EQ(animator->GetBool("Jump"), stick != 0);
  // Even when "Jump" is raised the body gets no upward push, so she falls in both cases.
  EXPECT_LT(rb->Velocity().y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Hero, JumpOff, testing::Values(0.0f, -0.5f));

TEST_F(ClimbFixture, TheClimbKeyInTheExitStepCanCatchAnotherLedgeWhileOnFoot) {
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f});
  ClimbOnto(ledge);
  Tap({"space"});
  Steps();
  // On foot in the air the reach is 0.4.
  GameObject* higher = Ledge("climbObject", {0, 3.7f, 0.3f});
  // Her hands are near the old ledge at 3, so the new one is about 3.7 - 3 - 0.4 = 0.3 above the
  // probe, inside the airborne reach. The return to the on-foot state and the catch fall in the
  // same step, which is why Base, Climb and a kinematic body are seen together.
  ClimbKey(0.5f);
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_TRUE(hero->reset);
  EXPECT_EQ(hero->curT.Get(), &higher->GetTransform());
  EXPECT_EQ(hero->climbState, ClimbState::Climb);
  EXPECT_TRUE(rb->IsKinematic());
}

// No key is pressed: losing the ledge is enough to end the hang and give the body back to physics.
TEST_F(ClimbFixture, ALedgeThatGoesAwayLetsHerGo) {
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f});
  ClimbOnto(ledge);
  world.Destroy(ledge);
  Steps(3);  // gone at the frame's end, let go, then back on foot
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FALSE(rb->IsKinematic());
}

TEST_F(ClimbFixture, TheClimbButtonShowsOnlyWhereTheClimbKeyActs) {
  GameObject* button = world.CreateObject("ClimbButton");
  auto* shows = world.CreateObject("HUD")->AddComponent<ClimbButton>();
  shows->hero = hero;
  shows->button = button;
  Steps();
  EXPECT_FALSE(button->ActiveSelf());
  GameObject* wall = Ledge("climbWall", {0, kHands + 0.7f, 0.3f});
  Steps();
  EXPECT_TRUE(button->ActiveSelf());
  // A wall below the hands is not climbed down.
  wall->GetTransform().SetPosition({0, 1, 0.3f});
  Steps();
  EXPECT_FALSE(button->ActiveSelf());
  GameObject* ledge = Ledge("climbObject", {0, 3, 0.3f});
  ClimbOnto(ledge);
  EXPECT_TRUE(button->ActiveSelf());
  // Nothing climbable is left near her, yet the query still answers yes, because she is hanging.
  wall->GetTransform().SetPosition({0, -5, 0});
  ledge->GetTransform().SetPosition({0, -5, 0});
  EXPECT_TRUE(hero->ClimbInReach());
}

}  // namespace
}  // namespace game::hero_test
