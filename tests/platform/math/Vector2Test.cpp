/*
 * Checks two-dimensional vector normalising, angles, stepping, damping and operators. Results that
 * involve a square root or a division are mostly compared through Near, the others exactly.
 * SmoothDamp is run beside its scalar counterpart instead of against fixed numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/math/Math.h"
#include "platform/math/MathExpect.h"

namespace engine {
namespace {

using mathtest::Near;

TEST(Vector2, NormalizeTurnsVectorsOfLength1e5OrLessIntoZero) {
  EXPECT_EQ(Vector2(1e-5f, 0).Normalized(), Vector2::Zero());
  EXPECT_TRUE(Near(Vector2(0, 2e-5f).Normalized(), Vector2::Up(), 1e-6f));
  Vector2 v(3, -4);
  v.Normalize();
  EXPECT_TRUE(Near(v, {0.6f, -0.8f}, 1e-6f));
}

TEST(Vector2, AngleMoveTowardsAndClampMagnitude) {
  EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90, 1e-4f);
  EXPECT_NEAR(Vector2::Angle({1, 1}, Vector2::Down()), 135, 1e-4f);
  EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
  // The points are 5 apart (3-4-5 triangle), so a step of 2.5 goes half way.
  EXPECT_TRUE(Near(Vector2::MoveTowards({1, 1}, {4, 5}, 2.5f), {2.5f, 3}));
  EXPECT_EQ(Vector2::MoveTowards({1, 1}, {4, 5}, 5), Vector2(4, 5));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 2.5f), {1.5f, 2}));
}

TEST(Vector2, SmoothDampAlongAnAxisMatchesTheScalarSpring) {
  Vector2 position(0, 5), velocity;
  float scalar = 0, scalarVelocity = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Y starts at its target and must stay there. The limit does bite: 20 * 0.25 = 5 is less than
    // the distance of 10.
    position = Vector2::SmoothDamp(position, {10, 5}, velocity, 0.25f, 1.0f / 30, 20);
    scalar = Mathf::SmoothDamp(scalar, 10, scalarVelocity, 0.25f, 1.0f / 30, 20);
    ASSERT_TRUE(Near(position, {scalar, 5})) << "frame " << frame;
  }
  EXPECT_NEAR(velocity.x, scalarVelocity, 1e-4f);
}

TEST(Vector2, OperatorsAndIndexing) {
  Vector2 v(1, 2);
  v += Vector2(3, 4);
  v *= 2;
  EXPECT_EQ(v, Vector2(8, 12));
  EXPECT_EQ(-v / 4, Vector2(-2, -3));
  EXPECT_EQ(Vector2::Scale(v, {0.5f, 2}), Vector2(4, 24));
  EXPECT_NE(v, Vector2(8, 12.5f));
  v[0] = 5;
  EXPECT_EQ(v[0], 5.0f);
  // A bad index throws instead of reading past the components.
  EXPECT_THROW(v[2], std::out_of_range);
}

}  // namespace
}  // namespace engine
