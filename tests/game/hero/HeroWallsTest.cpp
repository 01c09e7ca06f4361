// Walls: wall runs and their cool-down, the low and high wall check before a vault, and
// climbing a climbable wall up to its top edge and down to its foot.

#include <ostream>
#include <string>

#include "tests/game/hero/ClimbFixture.h"

namespace game::hero_test {
namespace {

constexpr float kStep = 0.02f;

// Walls 0.4 to the left and right of her and across her way, all tall.
enum Walls { kNone = 0, kLeft = 1, kRight = 2, kAhead = 4 };

class WallFixture : public ClimbFixture {
 protected:
  void Build(int walls, float height = 20) {
    if (walls & kLeft) Box("WallL", {-0.5f, height / 2, 0}, {0.2f, height, 8});
    if (walls & kRight) Box("WallR", {0.5f, height / 2, 0}, {0.2f, height, 8});
    if (walls & kAhead) Box("WallA", {0, height / 2, 0.5f}, {0.6f, height, 0.2f});
  }

  // In the air beside the walls, the stick forward, for one step.
  void RunStep(float v, bool jump = false) {
    hero->GetTransform().SetPosition({0, 5, 0});
    joystick->Hold({0, v});
    if (jump) Tap({"space"});
    Steps();
  }
};

struct RunCase {
  const char* name;
  int walls;
  float v;
  bool left, right, up;
  Vector3 velocity;  // before gravity's step
};
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class WallRun : public WallFixture, public testing::WithParamInterface<RunCase> {};

TEST_P(WallRun, RunsAlongASideWallOrUpOneAhead) {
  const RunCase& c = GetParam();
  Build(c.walls);
  RunStep(c.v);
  EXPECT_EQ(animator->GetBool("WallRunL"), c.left);
  EXPECT_EQ(animator->GetBool("WallRunR"), c.right);
  EXPECT_EQ(animator->GetBool("WallRunUp"), c.up);
  const Vector3 velocity = rb->Velocity();
  EXPECT_NEAR(velocity.x, c.velocity.x, 1e-3f);
  EXPECT_NEAR(velocity.y, c.velocity.y - 9.81f * kStep, 1e-2f);
  EXPECT_NEAR(velocity.z, c.velocity.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, WallRun,
    testing::Values(RunCase{"Left", kLeft, 1, true, false, false, {0, 3, 1}},
                    RunCase{"RightAtHalfStick", kRight, 0.5f, false, true, false, {0, 3, 0.5f}},
                    RunCase{"BothSides", kLeft | kRight, 1, true, true, false, {0, 3, 1}},
                    RunCase{"OnlyAhead", kAhead, 1, false, false, true, {0, 0, 0.5f}},
                    RunCase{"NoWall", kNone, 1, false, false, false, {0, 0, 0}},
                    RunCase{"StickBelowPointTwo", kLeft, 0.19f, false, false, false, {0, 0, 0}}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// Which side wins shows in which run is asked for: one already playing is not asked
// again, and only a request starts a cool-down.
class BothWalls : public WallFixture, public testing::WithParamInterface<const char*> {};

TEST_P(BothWalls, AskForTheLeftRun) {
  Build(kLeft | kRight);
  const std::string playing = GetParam();
  animator->Play(playing, 0);
  RunStep(1);
  Pin();
  EXPECT_EQ(StepsUntil([this] { return !hero->canWallRun; }, 60) > 0, playing != "WallRun.RunL");
}

INSTANTIATE_TEST_SUITE_P(Hero, BothWalls, testing::Values("WallRun.RunL", "WallRun.RunR"));

TEST_F(WallFixture, ARunLastsThreeQuartersOfASecondAndIsFollowedByAThreeSecondPause) {
  Build(kLeft);
  RunStep(1);
  ASSERT_TRUE(animator->GetBool("WallRunL"));
  Pin();
  const int run = StepsUntil([this] { return !hero->canWallRun; });
  EXPECT_NEAR(run * kStep, 0.75f, kStep);
  EXPECT_FALSE(animator->GetBool("WallRunL"));
  // No run during the pause, though the wall is still there.
  rb->SetIsKinematic(false);
  RunStep(1);
  EXPECT_FALSE(animator->GetBool("WallRunL"));
  EXPECT_LT(rb->Velocity().y, 0);
  Pin();
  const int pause = StepsUntil([this] { return hero->canWallRun; });
  EXPECT_NEAR((pause + 1) * kStep, 3, kStep);
}

TEST_F(WallFixture, AJumpDuringARunAsksForTheJumpAndKeepsTheRunsSpeed) {
  Build(kLeft);
  RunStep(1, true);
  EXPECT_TRUE(animator->GetBool("Jump"));
  EXPECT_NEAR(rb->Velocity().y, 3 - 9.81f * kStep, 1e-2f);
}

TEST_F(WallFixture, LandingMidRunLowersTheRunOnceItsStateIsPlaying) {
  Build(kLeft);
  hero->GetTransform().SetPosition({0, 3, 0});
  joystick->Hold({0, 1});
  const int airborne = StepsUntil([this] { return SettledIn("WallRun.RunL"); });
  ASSERT_GT(airborne, 0);
  ASSERT_LT(airborne * kStep, 0.7f);
  Pin();
  hero->GetTransform().SetPosition({0, 0, 0});
  Steps();
  EXPECT_TRUE(hero->grounded);
  EXPECT_FALSE(animator->GetBool("WallRunL"));
}

struct VaultCase {
  const char* name;
  float obstacle_top;
  float v;
  bool low, high;
};
void PrintTo(const VaultCase& c, std::ostream* out) { *out << c.name; }

class WallGround : public WallFixture, public testing::WithParamInterface<VaultCase> {};

// The low ray runs 1 up, the high one 1.4 up; the obstacle's face is 0.4 ahead.
TEST_P(WallGround, TellsALowObstacleFromAHighOne) {
  const VaultCase& c = GetParam();
  Box("Obstacle", {0, c.obstacle_top / 2, 0.5f}, {2, c.obstacle_top, 0.2f});
  Pin();
  animator->SetBool("WallLow", true);
  animator->SetBool("WallHigh", true);
  joystick->Hold({0, c.v});
  Steps();
  EXPECT_EQ(animator->GetBool("WallLow"), c.low);
  EXPECT_EQ(animator->GetBool("WallHigh"), c.high);
}

INSTANTIATE_TEST_SUITE_P(Hero, WallGround,
                         testing::Values(VaultCase{"Low", 1.2f, 1, true, false},
                                         VaultCase{"High", 2, 0.5f, false, true},
                                         VaultCase{"BelowTheLowRay", 0.9f, 1, false, false},
                                         VaultCase{"StickBelowPointFive", 2, 0.49f, false, false}),
                         [](const testing::TestParamInfo<VaultCase>& param) { return std::string(param.param.name); });

// An ivy wall 6 high whose face is 0.3 ahead: the climbable top part begins above her
// reach, so the climb probe from the ground, which passes over what it starts in, finds it.
class WallClimbFixture : public ClimbFixture {
 protected:
  void SetUp() override {
    ClimbFixture::SetUp();
    wall = ClimbWall({0, 6, 0.35f}, 4, 3.3f);
    Box("Ivy", {0, 1.35f, 0.4f}, {4, 2.7f, 0.3f}, {}, kClimbable);
  }

  // On the wall with her feet `feet` up, as if the climb had begun.
  void OnTheWall(float feet) {
    Pin();
    animator->SetController(hero->animCtrl.climb);
    hero->baseState = BaseState::Climb;
    hero->climbState = ClimbState::Wall;
    hero->curT = &wall->GetTransform();
    hero->GetTransform().SetPosition({0, feet, 0.12f});
  }

  GameObject* wall = nullptr;
};

TEST_F(WallClimbFixture, ClimbsAtPointNineAUnitASecondAndHangsFromTheTop) {
  ClimbKey(1);
  ASSERT_EQ(hero->climbState, ClimbState::Wall);
  ASSERT_TRUE(hero->isTop);
  ASSERT_TRUE(rb->IsKinematic());
  joystick->Hold({0, 0.5f});
  Steps(5);
  EXPECT_TRUE(animator->GetBool("WallClimb"));
  const float start = hero->GetTransform().Position().y;
  Steps(50);
  EXPECT_NEAR(hero->GetTransform().Position().y - start, 0.91f, 0.01f);
  ASSERT_GT(StepsUntil([this] { return hero->climbState == ClimbState::Edge; }), 0);
  EXPECT_FALSE(animator->GetBool("WallClimb"));
  EXPECT_GT(hero->GetTransform().Position().y, 6 - 1.1f * 2.12f);
  joystick->Hold({0, 0});
  Steps(60);
  EXPECT_NEAR(wall->GetTransform().InverseTransformPoint(hero->GetTransform().Position()).z, -0.2f, 0.006f);
}

struct DownCase {
  const char* name;
  float feet;
  ClimbState after;
};
void PrintTo(const DownCase& c, std::ostream* out) { *out << c.name; }

class WallClimbDown : public WallClimbFixture, public testing::WithParamInterface<DownCase> {};

TEST_P(WallClimbDown, EndsAtTheFootOrPastTheBottomEdge) {
  const DownCase& c = GetParam();
  OnTheWall(c.feet);
  joystick->Hold({0, -0.5f});
  Steps();
  EXPECT_EQ(hero->climbState, c.after);
}

INSTANTIATE_TEST_SUITE_P(Hero, WallClimbDown,
                         testing::Values(DownCase{"OnTheWall", 1.5f, ClimbState::Wall},
                                         DownCase{"AtItsFoot", 0.5f, ClimbState::None}),
                         [](const testing::TestParamInfo<DownCase>& param) { return std::string(param.param.name); });

TEST_F(ClimbFixture, AWallClimbDownPastTheBottomEdgeLetsGo) {
  GameObject* wall = ClimbWall({0, 6, 0.35f}, 4, 3);
  Pin();
  animator->SetController(hero->animCtrl.climb);
  hero->baseState = BaseState::Climb;
  hero->curT = &wall->GetTransform();
  joystick->Hold({0, -0.5f});
  for (const auto& [feet, after] : {std::pair{3.1f, ClimbState::Wall}, std::pair{2.9f, ClimbState::None}}) {
    SCOPED_TRACE(feet);
    hero->climbState = ClimbState::Wall;
    hero->GetTransform().SetPosition({0, feet, 0.12f});
    Steps();
    EXPECT_EQ(hero->climbState, after);
  }
}

}  // namespace
}  // namespace game::hero_test
