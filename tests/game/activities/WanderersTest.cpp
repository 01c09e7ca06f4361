/*
 * Follows two wandering components over whole legs of 5 s and checks where each leg ends.
 * RandomMovement picks its targets at random, so it is held to bounds unless its rectangle is a
 * single point. The insect is checked for its heading at each leg and for staying within its
 * field.
 */
#include <gtest/gtest.h>

#include "game/activities/RandomMovement.h"
#include "game/activities/insectsMovement.h"
#include "tests/game/activities/EffectFixture.h"

namespace game::activities_test {
namespace {

using Wanderers = EffectFixture;

TEST_F(Wanderers, RandomMovementWithItsDefaultRectangleGoesToTheOriginAndStaysThere) {
  auto& wanderer = Put<RandomMovement>({3, -2, 4});
  Seconds(2.5);
  // Halfway through the leg from (3, -2) to the origin the position is (1.5, -1).
  EXPECT_LT(Vector3::Distance(At(wanderer.Owner()), {1.5f, -1, 4}), 0.05f) << "a 5 s leg, z kept";
  Seconds(2.6);
  EXPECT_LT(Vector3::Distance(At(wanderer.Owner()), {0, 0, 4}), 1e-4f);
  Seconds(12);
  EXPECT_TRUE(Tweening(wanderer.Owner(), TweenKind::MoveTo)) << "zero-length legs go on";
  EXPECT_LT(Vector3::Distance(At(wanderer.Owner()), {0, 0, 4}), 1e-4f);
  EXPECT_EQ(Euler(wanderer.Owner()), Vector3(0, 0, 0));
}

TEST_F(Wanderers, RandomMovementLegsEndInsideItsRectangleEveryFiveSeconds) {
  auto& wanderer = Put<RandomMovement>({0, 0, 2});
  wanderer.minWidth = 4;  // either order of the bounds
  wanderer.maxWidth = 1;
  wanderer.minHeight = -1;
  wanderer.maxHeight = 1;
  Vector3 previous = At(wanderer.Owner());
  for (int leg = 0; leg < 4; ++leg) {
    Seconds(5);
    Frames(1);
    const Vector3 end = At(wanderer.Owner());
    EXPECT_GE(end.x, 1);
    EXPECT_LE(end.x, 4);
    EXPECT_GE(end.y, -1);
    EXPECT_LE(end.y, 1);
    EXPECT_EQ(end.z, 2);
    EXPECT_NE(end, previous);
    previous = end;
  }
}

// Headings are read one frame into a leg. The fifth is a full turn, and Signed lets a reading just
// under 360 match 0.
TEST_F(Wanderers, InsectTurnsAQuarterAtEachLegAfterTheFirstAndStaysOnTheField) {
  auto& insect = Put<insectsMovement>();
  const float turns[] = {0, 90, 180, 270, 0};
  for (float turn : turns) {
    Frames(1);
    SCOPED_TRACE(turn);
    EXPECT_NEAR(Signed(Euler(insect.Owner()).z - turn), 0, 1e-3f);
    const Vector3 at = At(insect.Owner());
    EXPECT_LE(std::abs(at.x), insectsMovement::maxWidth);
    EXPECT_LE(std::abs(at.y), insectsMovement::maxHeight);
    Seconds(5);
  }
}

}  // namespace
}  // namespace game::activities_test
