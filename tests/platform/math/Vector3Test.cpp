/*
 * Checks three-dimensional vector products, angles, normalising, projection, stepping, spherical
 * interpolation and damping. Several tests lean on other parts of the library as a reference:
 * SignedAngle is confirmed by a Quaternion::AngleAxis turn and SmoothDamp by the scalar Mathf
 * version. Much of the rest covers degenerate input, such as zero, nearly parallel and opposite
 * vectors, where a naive formula would divide by zero or lose the angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/math/Math.h"
#include "platform/math/MathExpect.h"

namespace engine {
namespace {

using mathtest::Near;

const float kHalfSqrt2 = std::sqrt(0.5f);

TEST(Vector3, CrossIsLeftHanded) {
  // The three products follow the cycle x, y, z. With forward as +Z the component formula is the
  // usual one; only the picture of the axes is left-handed.
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector3, AngleComesFromTheClampedCosine) {
  struct Case {
    Vector3 from, to;
    float expected;
  };
  // For the 1e-4 slope the cosine is about 1 - 5e-9, which a float rounds to 1, so the sum needs
  // more precision than that. The row with 1e-8 is really 45 degrees apart and shows the cut-off
  // winning over geometry.
  const Case cases[] = {
      {Vector3::Right(), Vector3::Up(), 90},
      {Vector3::Right(), Vector3::Right() * 3, 0},
      {Vector3::Right(), Vector3::Left(), 180},
      {{1, 1, 0}, {1, 0, 0}, 45},
      {{1, 1e-4f, 0}, {1, 0, 0}, 0.0057296f},  // small angles must not round away to 0
      {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},      // |a| * |b| = 1e-14: still measured
      {{1e-8f, 1e-8f, 0}, {0, 1e-8f, 0}, 0},   // |a| * |b| = 1.4e-16: below 1e-15, so 0
      {Vector3::Zero(), Vector3::Up(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-5f) << c.from << " to " << c.to;
  }
}

TEST(Vector3, SignedAngleIsPositiveInTheSenseOfAngleAxis) {
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90, 1e-4f);
  // The vectors are neither unit length nor at a right angle; the turn comes to about -98 degrees.
  // Applying it to the start direction must give the end direction, which checks sign and size
  // together.
  const Vector3 from(1, 0, 2), to(-3, 0, 1);
  const float angle = Vector3::SignedAngle(from, to, Vector3::Up());
  EXPECT_TRUE(Near(Quaternion::AngleAxis(angle, Vector3::Up()) * from.Normalized(), to.Normalized()));
}

TEST(Vector3, NormalizeTurnsVectorsOfLength1e5OrLessIntoZero) {
  struct Case {
    Vector3 v, expected;
  };
  const Case cases[] = {
      {{1e-5f, 0, 0}, Vector3::Zero()},
      {{0, 0, -1e-6f}, Vector3::Zero()},
      {{2e-5f, 0, 0}, Vector3::Right()},
      {{0, -1.1e-5f, 0}, Vector3::Down()},
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
  };
  // The static, the copying and the in-place forms must share one threshold, so each row goes
  // through the three of them.
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Vector3::Normalize(c.v), c.expected, 1e-6f)) << c.v;
    EXPECT_TRUE(Near(c.v.Normalized(), c.expected, 1e-6f)) << c.v;
    Vector3 inPlace = c.v;
    inPlace.Normalize();
    EXPECT_TRUE(Near(inPlace, c.expected, 1e-6f)) << c.v;
  }
}

TEST(Vector3, ProjectAndReflect) {
  // The axis need not be unit length: the dot product 8 over the squared length 4, times 2, gives
  // 4. ProjectOnPlane returns what remains.
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
}

TEST(Vector3, MoveTowardsAndClampMagnitude) {
  struct Case {
    Vector3 current, target;
    float maxDelta;
    Vector3 expected;
  };
  // In the third row the distance is 5, so 2.5 covers half of it. The last row has no distance to
  // cover and must not divide by it.
  const Case cases[] = {
      {Vector3::Zero(), {10, 0, 0}, 3, {3, 0, 0}},
      {Vector3::Zero(), {10, 0, 0}, 20, {10, 0, 0}},
      {{1, 1, 1}, {4, 5, 1}, 2.5f, {2.5f, 3, 1}},
      {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected)) << c.current;
  }
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), Vector3(3, 4, 0));
}

TEST(Vector3, RotateTowardsTurnsAndResizesByAtMostTheLimits) {
  struct Case {
    Vector3 current, target;
    float maxRadians, maxMagnitude;
    Vector3 expected;
  };
  // Angle and length are limited separately. In the second row the quarter turn fits within PI and
  // completes, while the length may only drop from 2 to 1.5. In the third no turn is allowed, yet
  // the length still grows to 4.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right(), Mathf::PI / 4, 0, {kHalfSqrt2, 0, kHalfSqrt2}},
      {Vector3::Forward() * 2, Vector3::Right(), Mathf::PI, 0.5f, Vector3::Right() * 1.5f},  // both limits exceed
      {Vector3::Forward() * 2, Vector3::Right() * 4, 0, 10, Vector3::Forward() * 4},
      {Vector3::Zero(), Vector3::Right(), 1, 0.5f, {0.5f, 0, 0}},  // no direction: moves
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected))
        << c.current << " to " << c.target;
  }
  // Opposite directions have no preferred plane, but the turn must still be a turn.
  const Vector3 side = Vector3::RotateTowards(Vector3::Forward(), Vector3::Back(), Mathf::PI / 2, 0);
  // Only the length and the right angle are checked, since any perpendicular direction is a valid
  // result.
  EXPECT_NEAR(side.Magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(side, Vector3::Forward()), 0, 1e-5f);
}

TEST(Vector3, SlerpFollowsTheArcAndLerpsTheLength) {
  // Half way, the direction is at 45 degrees and the length is the mean of 2 and 4.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right() * 2, Vector3::Forward() * 4, 0.5f),
                   Vector3(kHalfSqrt2, 0, kHalfSqrt2) * 3));
  // A third of the quarter turn is 30 degrees, hence the cosine and sine of 30. Blending the
  // components and normalising would give about 26.6 degrees.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Forward(), 1.0f / 3), {0.8660254f, 0, 0.5f}));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Forward() * 4, 1.5f), Vector3::Forward() * 4));
  // Nearly parallel: the small angle between must not round to nothing.
  const Vector3 close(1, 2e-4f, 0);
  // The tolerance is a tenth of the 2e-4 gap between the vectors, so returning the start vector
  // unchanged would fail.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), close, 1), close.Normalized(), 2e-5f));
  const Vector3 across = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
  EXPECT_NEAR(across.Magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(across, Vector3::Right()), 0, 1e-5f);
}

// The speed limit applies to the length of the change, not to each axis: heading for
// (6, 8, 0) must run the very path of the scalar spring heading for 10.
TEST(Vector3, SmoothDampLimitsSpeedAlongThePath) {
  // This direction has length 1, so multiplying it by the scalar position gives the expected point
  // directly.
  const Vector3 direction(0.6f, 0.8f, 0);
  Vector3 position, velocity;
  float scalar = 0, scalarVelocity = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // The limit caps the change at 3 * 0.4 = 1.2. Capping each axis on its own would make x and y
    // equal at first and bend the path away from the direction (0.6, 0.8).
    position = Vector3::SmoothDamp(position, direction * 10, velocity, 0.4f, 1.0f / 60, 3);
    scalar = Mathf::SmoothDamp(scalar, 10, scalarVelocity, 0.4f, 1.0f / 60, 3);
    ASSERT_TRUE(Near(position, direction * scalar)) << "frame " << frame;
  }
  EXPECT_TRUE(Near(velocity, direction * scalarVelocity));
}

TEST(Vector3, SmoothDampStopsAtTheTarget) {
  // The launch speed is high enough to carry a free spring past 10, so the loop checks every frame
  // for overshoot, not just the end.
  Vector3 position, velocity(0, 0, 300);
  for (int frame = 0; frame < 180; ++frame) {
    position = Vector3::SmoothDamp(position, {0, 0, 10}, velocity, 0.3f, 1.0f / 60);
    ASSERT_LE(position.z, 10.0f) << "frame " << frame;
  }
  EXPECT_TRUE(Near(position, {0, 0, 10}, 1e-3f));
}

TEST(Vector3, ConversionsAndIndexing) {
  // Widening sets z to 0; narrowing drops z and is written as an explicit cast.
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(static_cast<Vector2>(Vector3(1, 2, 3)), Vector2(1, 2));
  Vector3 v(1, 2, 3);
  v[2] = 7;
  EXPECT_EQ(v, Vector3(1, 2, 7));
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  // Doubling and halving are exact in floating point, so the difference is exactly zero.
  EXPECT_EQ(2.0f * v / 2.0f - v, Vector3::Zero());
}

}  // namespace
}  // namespace engine
