// The character on foot: landing permission, jumping, the one-shot resets, gaits, the
// cancelling of drift and the discrete actions.

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

// Length of one fixture frame in seconds, which is also one physics step.
constexpr float kStep = 0.02f;

// She is pinned so that gravity cannot alter the timing and the test alone moves her. Five steps
// in the air, the step on landing and thirteen more make 19 x 0.02 = 0.38 s, just short of 0.4;
// two further steps make 0.42 s. Checking on either side of the limit, not on it, keeps float
// rounding of the sum from deciding the result.
TEST_F(HeroFixture, AShortHopLeavesLandingBarredUntilAirAndGroundTimeReachPointFour) {
  Pin();
  Steps(30);
  ASSERT_TRUE(animator->GetBool("CanLand"));
  EXPECT_FLOAT_EQ(hero->groundTime, 0);

  hero->GetTransform().SetPosition({0, 3, 0});
  Steps(5);  // 0.1 s in the air
  EXPECT_FALSE(animator->GetBool("CanLand"));
  hero->GetTransform().SetPosition({0, 0, 0});
  Steps();
  EXPECT_FALSE(animator->GetBool("CanLand"));
  Steps(13);  // 0.38 s in all
  EXPECT_FALSE(animator->GetBool("CanLand"));
  Steps(2);
  EXPECT_TRUE(animator->GetBool("CanLand"));
  // By the step after landing is allowed on the ground the timer is back at 0, ready for the next
  // hop.
  Steps();
  EXPECT_FLOAT_EQ(hero->groundTime, 0);
}

TEST_F(HeroFixture, ALongerFlightAllowsLandingAfterPointTwoAndStopsCountingAfterPointThree) {
  Pin();
  Steps(30);
  hero->GetTransform().SetPosition({0, 3, 0});
  // Nine steps are 0.18 s and the two after them bring it to 0.22 s, on either side of the 0.2 s
  // limit.
  Steps(9);
  EXPECT_FALSE(animator->GetBool("CanLand"));
  Steps(2);
  EXPECT_TRUE(animator->GetBool("CanLand"));
  // In all 31 steps, or 0.62 s, have passed in the air, yet the timer stands at 0.32: it stops at
  // the first step that carries it past 0.3, hence the one extra step in the expected value.
  Steps(20);
  EXPECT_NEAR(hero->groundTime, 0.3f + kStep, 1e-4f);
}

struct JumpCase {
  const char* name;
  const char* state;  // played on layer 0 before the press; "" leaves the idle state
  bool can_jump;
  // Decides both checks: whether she gains upward speed and whether "Jump" is still raised after
  // the step.
  bool launched;
};
void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }


class Jump : public HeroFixture, public testing::WithParamInterface<JumpCase> {};

TEST_P(Jump, GivesUpwardSpeedUnlessLedgeJumpingAlreadyJumpingOrBarred) {
  const JumpCase& c = GetParam();
  Steps(30);
  hero->canJump = c.can_jump;
  Tap({"space"});
  // The frame is split in two so that the state can be played inside the same frame as the key
  // press. Played a whole step earlier, it would have had time to move on before the jump was
  // considered.
  world.BeginFrame(engine::FrameClock::kFixedStepTicks);
  if (*c.state != '\0') animator->Play(c.state, 0);
  world.RunFrame();
  // Holds in every row, so where she does not take off the press was still seen and it was the
  // state or canJump that held her down.
  EXPECT_TRUE(hero->doJumpDown);
  EXPECT_EQ(rb->Velocity().y > 3, c.launched) << rb->Velocity().y;
  // A ledge jump raises "Jump", and the settled state lowers it again in the same step.
  EXPECT_EQ(animator->GetBool("Jump"), c.launched);
}

INSTANTIATE_TEST_SUITE_P(Hero, Jump,
                         testing::Values(JumpCase{"FromIdle", "", true, true},
                                         JumpCase{"WhileLedgeJumping", "LedgeJump", true, false},
                                         JumpCase{"WhileJumping", "Jump", true, false},
                                         JumpCase{"WhileLanding", "Land", true, false},
                                         JumpCase{"NotAllowed", "", false, false}),
                         [](const testing::TestParamInfo<JumpCase>& param) { return std::string(param.param.name); });

TEST_F(HeroFixture, AJumpRaisesTheJumpParameter) {
  Steps(30);
  Tap({"space"});
  Steps();
  EXPECT_TRUE(animator->GetBool("Jump"));
  EXPECT_GT(rb->Velocity().y, 3);
}

// One-shot parameters stay raised while the animator moves into the state they start,
// and are lowered once it has settled there.
struct OneShotCase {
  const char* name;
  std::vector<const char*> keys;    // tapped together
  std::vector<const char*> raised;  // raised directly, as a later mode would
  const char* play;                 // played at once instead of waiting; "" waits
  const char* tag;
  std::vector<const char*> lowered;
  // RandomM expected at the end: 1 for the dance key used here, 3 after standing up and 0 in the
  // other rows.
  int random;
};
void PrintTo(const OneShotCase& c, std::ostream* out) { *out << c.name; }

class OneShotReset : public HeroFixture, public testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotReset, LowersTheParameterOnceTheTaggedStateIsReached) {
  const OneShotCase& c = GetParam();
  Steps(30);
  for (const char* key : c.keys) input.KeyTap(*engine::FindKey(key));
  for (const char* name : c.raised) animator->SetBool(name, true);
  world.BeginFrame(engine::FrameClock::kFixedStepTicks);
  if (*c.play != '\0') animator->Play(c.play, 0);
  world.RunFrame();
  int steps = 0;
  // Each pass checks the parameters before taking the next step, so one that falls while the
  // transition is still running fails by name. The check is not made once the state has settled,
  // because the parameter may be lowered in that very step. After 60 steps, 1.2 s, the wait gives
  // up.
  for (; steps < 60 && !SettledTagged(c.tag); ++steps) {
    for (const char* name : c.lowered) ASSERT_TRUE(animator->GetBool(name)) << name << " fell before the state";
    Steps();
  }
  ASSERT_TRUE(SettledTagged(c.tag)) << "never reached " << c.tag;
  // One more step gives the hero a frame that begins with the state already settled, by which time
  // the reset must have happened.
  Steps();
  for (const char* name : c.lowered) EXPECT_FALSE(animator->GetBool(name)) << name;
  EXPECT_EQ(animator->GetInteger("RandomM"), c.random);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, OneShotReset,
    testing::Values(OneShotCase{"Jump", {"space"}, {}, "", "Jump", {"Jump"}, 0},
                    OneShotCase{"LedgeJump", {}, {"Jump"}, "LedgeJump", "LedgeJump", {"Jump"}, 0},
                    OneShotCase{"Dance", {"h"}, {}, "", "Dance", {"Dance"}, 1},
                    OneShotCase{"Action", {}, {"Pull", "Push", "Throw"}, "", "Action", {"Pull", "Push", "Throw"}, 0},
                    OneShotCase{"StandUp", {}, {"StandUp"}, "", "StandUp", {"StandUp"}, 3}),
    [](const testing::TestParamInfo<OneShotCase>& param) { return std::string(param.param.name); });

struct GaitCase {
  const char* name;
  const char* key;
  const char* flag;
  const char* state;
};
void PrintTo(const GaitCase& c, std::ostream* out) { *out << c.name; }

class GaitToggle : public HeroFixture, public testing::WithParamInterface<GaitCase> {};

// Each flag must change in the step of the key press, while the animator is given up to 60 steps
// to follow. The second press waits until the gait's own state has settled, since it is a press
// made in the gait that leads back to the default. StepsUntil gives -1 on a timeout, so comparing
// with 0 catches it.
TEST_P(GaitToggle, TheSecondPressInTheGaitReturnsToTheDefaultGait) {
  const GaitCase& c = GetParam();
  Steps(30);
  Tap({c.key});
  Steps();
  EXPECT_TRUE(animator->GetBool(c.flag));
  ASSERT_GT(StepsUntil([&] { return SettledIn(c.state); }, 60), 0) << "never reached " << c.state;
  Tap({c.key});
  Steps();
  EXPECT_FALSE(animator->GetBool(c.flag));
  ASSERT_GT(StepsUntil([&] { return SettledIn("MoveTree"); }, 60), 0);
  for (const char* gait : {"Walking", "Sprinting", "Sneaking"}) EXPECT_FALSE(animator->GetBool(gait)) << gait;
}

INSTANTIATE_TEST_SUITE_P(Hero, GaitToggle,
                         testing::Values(GaitCase{"Walk", "x", "Walking", "WalkTree.TreeW"},
                                         GaitCase{"Sprint", "left shift", "Sprinting", "SprintTree.TreeS"},
                                         GaitCase{"Sneak", "v", "Sneaking", "SneakTree.TreeSn"}),
                         [](const testing::TestParamInfo<GaitCase>& param) { return std::string(param.param.name); });

// The stick is at rest, so the speed given here is pure drift, and a single step on the ground has
// to remove it.
TEST_F(HeroFixture, GroundedStepsCancelHorizontalVelocity) {
  Steps(10);
  rb->SetVelocity({3, 0, -2});
  Steps();
  EXPECT_NEAR(rb->Velocity().x, 0, 1e-3f);
  EXPECT_NEAR(rb->Velocity().z, 0, 1e-3f);
}

// Keys that go down in the same frame, and what one step must make of them. The rows together fix
// an order of precedence: cycling the weapon, drawing, dancing, the lever, then the button and the
// throw, with flying after the throw.
struct ActionCase {
  const char* name;
  std::vector<const char*> keys;
  BaseState state;
  WeaponState weapon;
  std::vector<const char*> raised;
  std::vector<const char*> lowered;
  int random;
};
void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }


class DiscreteAction : public HeroFixture, public testing::WithParamInterface<ActionCase> {};

TEST_P(DiscreteAction, OnlyTheFirstThatAppliesActs) {
  const ActionCase& c = GetParam();
  // The holster model has to be in place before the first step, because the first weapon cycle
  // picks the sword during the 30 steps below. With only this weapon to choose, the next cycle
  // goes on to None, as the "CycleBeatsDraw" row expects.
  GameObject* sword = world.CreateObject("Sword", hero->Owner().FindDescendant("hips"));
  sword->AddComponent<engine::Renderer>();
  hero->weapons.sword_Holster = sword;
  Steps(30);  // the first cycle chose the sword and cycling is free again
  ASSERT_EQ(hero->weaponState, WeaponState::Sword);
  ASSERT_TRUE(hero->canNextWeapon);
  for (const char* key : c.keys) input.KeyTap(*engine::FindKey(key));
  Steps();
  EXPECT_EQ(hero->baseState, c.state);
  EXPECT_EQ(hero->weaponState, c.weapon);
  for (const char* name : c.raised) EXPECT_TRUE(animator->GetBool(name)) << name;
  for (const char* name : c.lowered) EXPECT_FALSE(animator->GetBool(name)) << name;
  EXPECT_EQ(animator->GetInteger("RandomM"), c.random);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, DiscreteAction,
    testing::Values(
        ActionCase{"CycleBeatsDraw", {"q", "c"}, BaseState::Base, WeaponState::None, {}, {"Sword"}, 0},
        ActionCase{"Draw", {"c"}, BaseState::Combat, WeaponState::Sword, {"Sword"}, {}, 0},
        ActionCase{"DanceBeatsLever", {"j", "l"}, BaseState::Base, WeaponState::Sword, {"Dance"}, {"Pull"}, 2},
        ActionCase{"LeverBeatsButtonAndThrow", {"l", "p", "g"}, BaseState::Base, WeaponState::Sword, {"Pull"},
                   {"Push", "Throw"}, 0},
        ActionCase{"ThrowBeatsFly", {"g", "z"}, BaseState::Base, WeaponState::Sword, {"Throw"}, {}, 0}),
    [](const testing::TestParamInfo<ActionCase>& param) { return std::string(param.param.name); });

// The sideways speed shows that the step was cut short: a full step on the ground would have
// cancelled it, as GroundedStepsCancelHorizontalVelocity checks, but here more than 1 of the 2 is
// left. The jump pressed together with the draw is dropped for the same reason.
TEST_F(HeroFixture, DrawWithoutAWeaponSkipsTheRestOfTheStep) {
  Steps(30);
  ASSERT_EQ(hero->weaponState, WeaponState::None);
  rb->SetVelocity({2, 0, 0});
  Tap({"c", "space"});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_GT(rb->Velocity().x, 1);
}

// The fixture loads only the on-foot controller. The key still turns gravity off and throws her
// upward, but the mode stays Base.
TEST_F(HeroFixture, FlyKeyLaunchesEvenWithoutAFlyingController) {
  Steps(30);
  Tap({"z"});
  Steps();
  EXPECT_FALSE(rb->UseGravity());
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_GT(rb->Velocity().y, 4);
}

}  // namespace
}  // namespace game::hero_test

namespace game::hero_test {
namespace {

// The probe reaches below her feet, so on the way down it finds the floor before she
// does; a jump pressed then must wait for her to stand on it.
TEST_F(HeroFixture, AJumpPressedOnTheWayDownDoesNotTakeOffInTheAir) {
  Steps(30);
  Tap({"space"});
  Steps();
  ASSERT_GT(rb->Velocity().y, 3);
  int take_offs_in_the_air = 0;
  for (int i = 0; i < 60; ++i) {
    // Speed and height are read before the step, because the step changes both and a take-off has
    // to be judged by where she was when it began.
    const float before = rb->Velocity().y;
    const bool in_the_air = hero->hero->Position().y > 0.05f;
    // Jump is pressed again on every falling frame above 0.05, so the frames in which the probe
    // already touches the floor are sure to be among them.
    if (in_the_air && before < 0) Tap({"space"});
    Steps();
    // Going from falling to more than 3 upward within one step can only be a new jump. One made
    // from the floor is not counted, since in_the_air is false there.
    if (in_the_air && before < 0 && rb->Velocity().y > 3) ++take_offs_in_the_air;
  }
  EXPECT_EQ(take_offs_in_the_air, 0);
}

}  // namespace
}  // namespace game::hero_test
