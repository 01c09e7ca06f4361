/*
 * Checks the scalar helpers: clamping, interpolation, wrapping, angle arithmetic, stepping,
 * damping and rounding. Tests with many inputs walk a local table of cases and stream the inputs
 * into the failure message, so a failing row can be found. SmoothDamp keeps its state in a
 * velocity passed by reference, so the frame loops feed both the returned position and that
 * velocity into the next call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

TEST(Mathf, ClampPicksTheFloatOverloadForMixedArguments) {
  // The overload is checked at compile time. Were the int version chosen, 1.5f would still clamp
  // to 1, but 0.25f would be cut to 0, which the run-time check below would catch.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(1.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
  EXPECT_EQ(Mathf::Clamp(0.25f, 0, 1), 0.25f);
  EXPECT_EQ(Mathf::Clamp(-7, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Max(2.5f, 3), 3.0f);
}

TEST(Mathf, LerpClampsAndInverseLerpUndoesIt) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
  // A reversed range still works: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30.0f), 1.0f);
  // A range of zero width gives 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);  // 3t^2 - 2t^3 = 0.15625
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
}

// The result lies in [0, length), also for negative input: -730 plus three turns of 360 is 350,
// where a plain fmod would leave -10.
TEST(Mathf, RepeatWrapsIntoLength) {
  struct Case {
    float t, length, expected;
  };
  const Case cases[] = {
      {5, 3, 2}, {-1, 3, 2}, {3, 3, 0}, {-3, 3, 0}, {370, 360, 10}, {-10, 360, 350}, {-730, 360, 350},
      {0.5f, 0, 0},  // a non-positive length has nothing to wrap into
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-4f) << "Repeat(" << c.t << ", " << c.length << ")";
  }
}

// The pattern has a period of twice the length. With length 2, t = 5 is one step into the second
// period and gives 1; t = -1 mirrors to 1.
TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
  const float expected[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}};
  for (const auto& c : expected) EXPECT_NEAR(Mathf::PingPong(c[0], 2), c[1], 1e-4f) << "t = " << c[0];
}

// Results lie in (-180, 180], so a half turn reads as +180 whichever way it is asked for. From 0
// to 181 the short way is -179; from -350 to 350 the difference of 700 loses two full turns and
// leaves -20.
TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float current, target, expected;
  };
  const Case cases[] = {
      {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {180, 0, 180},   {0, -180, 180}, {0, 540, 180},
      {720, 45, 45},  {-90, 90, 180}, {0, 181, -179}, {30, 30, 0},     {-350, 350, -20},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << "DeltaAngle(" << c.current << ", " << c.target << ")";
  }
}

TEST(Mathf, LerpAngleGoesTheShortWayRound) {
  // The result is not wrapped back into [0, 360): 350 + 0.5 * 20 = 360, and 10 + 0.5 * -20 = 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90, 1e-4f);
}

TEST(Mathf, MoveTowardsStepsWithoutPassingTarget) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // A negative maxDelta moves away from the target, so 0 heading for 10 by -2 ends at -2.
  const Case cases[] = {
      {0, 10, 3, 3}, {0, 10, 12, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -2, -2},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
        << "MoveTowards(" << c.current << ", " << c.target << ", " << c.maxDelta << ")";
  }
}

TEST(Mathf, MoveTowardsAngleTurnsTheShortWay) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // Steps are not wrapped, so 0 heading for 270 goes down to -10. Once the target is within reach
  // it is returned as given: 350 by 30 yields 10, not 370.
  const Case cases[] = {
      {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 270, 10, -10}, {0, 90, 10, 10},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
        << "MoveTowardsAngle(" << c.current << ", " << c.target << ", " << c.maxDelta << ")";
  }
}

// One step from rest, smoothTime 1 and dt 0.1: omega = 2, x = 0.2, so the decay is
// 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008) = 0.8189473. Towards 10 from 0,
// temp = (0 + 2 * -10) * 0.1 = -2, velocity = 4 * decay, position = 10 - 12 * decay.
// A max speed of 1 caps the change at 1 * smoothTime, so everything shrinks tenfold.
TEST(Mathf, SmoothDampTakesTheSpringStep) {
  struct Case {
    float current, target, velocity, maxSpeed, expectedPosition, expectedVelocity;
  };
  const Case cases[] = {
      {0, 10, 0, Mathf::Infinity, 0.1726341f, 3.2757886f},
      {0, 10, 0, 1, 0.0172634f, 0.3275789f},
      {10, 0, 0, Mathf::Infinity, 9.8273659f, -3.2757886f},
      {9.99f, 10, 100, Mathf::Infinity, 10, 0},  // would overshoot: stops at target, at rest
  };
  for (const Case& c : cases) {
    // SmoothDamp overwrites the velocity, so each row works on its own copy.
    float velocity = c.velocity;
    EXPECT_NEAR(Mathf::SmoothDamp(c.current, c.target, velocity, 1, 0.1f, c.maxSpeed), c.expectedPosition, 1e-4f)
        << c.current << " -> " << c.target;
    EXPECT_NEAR(velocity, c.expectedVelocity, 1e-4f) << c.current << " -> " << c.target;
  }
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
  // Launched fast enough towards the target that the free spring would pass it by 4.
  float position = 0, velocity = 200, highest = 0;
  // 180 frames of 1/60 are 3 seconds, ten times the smooth time, which leaves the spring ample
  // time to settle.
  for (int frame = 0; frame < 180; ++frame) {
    position = Mathf::SmoothDamp(position, 10, velocity, 0.3f, 1.0f / 60);
    highest = Mathf::Max(highest, position);
  }
  EXPECT_LE(highest, 10.0f);
  EXPECT_NEAR(position, 10, 1e-3f);
}

TEST(Mathf, SmoothDampNeverOutrunsMaxSpeed) {
  float position = 0, velocity = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const float previous = position;
    position = Mathf::SmoothDamp(position, 100, velocity, 0.3f, 1.0f / 60, 2);
    // Dividing the step by dt, here times 60, gives the speed; the small margin absorbs float
    // rounding, which the factor of 60 magnifies.
    ASSERT_LE((position - previous) * 60, 2.0f + 1e-3f) << "frame " << frame;
  }
  // Five seconds at speed 2 cover at most 10 units, so passing 9 shows the limit is nearly reached
  // throughout.
  EXPECT_GT(position, 9.0f);  // but it does reach that speed
}

TEST(Mathf, SmoothDampStandsStillWithoutTime) {
  // With dt = 0, a velocity worked out as change / dt would be 0 / 0 when already at the target,
  // hence the NaN check. Position and velocity must come back untouched.
  float velocity = 3;
  EXPECT_EQ(Mathf::SmoothDamp(4, 10, velocity, 0.5f, 0), 4.0f);
  EXPECT_EQ(velocity, 3.0f);
  velocity = 0;
  EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.5f, 0), 10.0f);
  EXPECT_FALSE(std::isnan(velocity));
}

TEST(Mathf, RoundingToInt) {
  struct Case {
    float value;
    int floor, round, ceil;
  };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and -0.5 gives 0.
  const Case cases[] = {
      {2.5f, 2, 2, 3}, {3.5f, 3, 4, 4}, {-2.5f, -3, -2, -2}, {2.4f, 2, 2, 3}, {-2.6f, -3, -3, -2}, {-0.5f, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
  }
}

TEST(Mathf, SignAndApproximately) {
  EXPECT_EQ(Mathf::Sign(0), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the operands: 0.5 beside 1e6 is a relative gap of 5e-7 and passes,
  // while 0.001 beside 1 does not.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

}  // namespace
}  // namespace engine
