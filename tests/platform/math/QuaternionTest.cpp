#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "platform/math/Math.h"
#include "platform/math/MathExpect.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameAngles;
using mathtest::SameRotation;

const float kHalfSqrt2 = std::sqrt(0.5f);

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Clockwise as seen by someone at the axis' tip looking back at the origin:
//  - from +Y (screen up = +Z, so +X is on the right): forward turns to right;
//  - from +X (facing -X, so +Z is on the right): forward turns down, up turns forward;
//  - from +Z (facing -Z, so +X is on the left): right turns up.
TEST(Quaternion, AngleAxisTurnsClockwiseSeenFromTheAxisTip) {
  struct Case {
    float angle;
    Vector3 axis, input, expected;
  };
  const Case cases[] = {
      {90, Vector3::Up(), Vector3::Forward(), Vector3::Right()},
      {-90, Vector3::Up(), Vector3::Forward(), Vector3::Left()},
      {90, Vector3::Right(), Vector3::Forward(), Vector3::Down()},
      {90, Vector3::Right(), Vector3::Up(), Vector3::Forward()},
      {90, Vector3::Forward(), Vector3::Right(), Vector3::Up()},
      {180, Vector3::Up(), Vector3::Right(), Vector3::Left()},
      {90, {0, 5, 0}, Vector3::Forward(), Vector3::Right()},  // the axis length does not matter
      {120, {1, 1, 1}, Vector3::Right(), Vector3::Up()},      // a third of a turn cycles the axes
      {90, Vector3::Zero(), Vector3::Right(), Vector3::Right()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(c.angle, c.axis) * c.input, c.expected))
        << c.angle << " about " << c.axis << " applied to " << c.input;
  }
}

TEST(Quaternion, ProductAppliesTheRightFactorFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
  const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
  // Pitch first: forward -> down, which yaw leaves alone.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
  // Yaw first: forward -> right, which pitch leaves alone.
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));
}

// Each single axis by the clockwise rule above; then pairs whose result depends on the
// order: z before x before y, about the fixed world axes.
TEST(Quaternion, EulerAppliesZThenXThenY) {
  struct Case {
    Vector3 euler, input, expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
      {{90, 90, 0}, Vector3::Up(), Vector3::Right()},       // x: up -> forward, y: -> right
      {{0, 90, 90}, Vector3::Right(), Vector3::Up()},       // z: right -> up, y keeps it
      {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // z: right -> up, x: -> forward
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "Euler" << c.euler << " on " << c.input;
  }
  EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 45, 60), Quaternion::AngleAxis(45, Vector3::Up()) *
                                                              Quaternion::AngleAxis(30, Vector3::Right()) *
                                                              Quaternion::AngleAxis(60, Vector3::Forward())));
}

TEST(Quaternion, EulerAnglesInvertsEulerWithPitchWithin90) {
  struct Case {
    Vector3 input, expected;
    float tolerance;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 1e-3f},
      {{30, 45, 60}, {30, 45, 60}, 1e-3f},
      {{-30, -45, -60}, {330, 315, 300}, 1e-3f},
      {{370, 725, -370}, {10, 5, 350}, 1e-3f},
      {{10, 0, 400}, {10, 0, 40}, 1e-3f},
      // Pitch past 90 is the same rotation as pitch 180 - x seen from behind and upside down.
      {{120, 0, 0}, {60, 180, 180}, 1e-3f},
      {{-120, 30, 0}, {300, 210, 180}, 1e-3f},
      {{180, 0, 0}, {0, 180, 180}, 1e-3f},
      {{89.5f, 30, 20}, {89.5f, 30, 20}, 5e-3f},
      {{-89.5f, 30, 20}, {270.5f, 30, 20}, 5e-3f},
      // At the poles roll and yaw share an axis: Rx(90) * Rz(z) = Ry(-z) * Rx(90) and
      // Rx(-90) * Rz(z) = Ry(z) * Rx(-90), so roll folds into yaw and reads as 0.
      {{90, 30, 0}, {90, 30, 0}, 1e-3f},
      {{90, 30, 45}, {90, 345, 0}, 1e-3f},
      {{-90, 30, 45}, {270, 75, 0}, 1e-3f},
      {{270, 10, 20}, {270, 30, 0}, 1e-3f},
      {{-270, 0, 0}, {90, 0, 0}, 1e-3f},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::Euler(c.input);
    const Vector3 angles = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(angles[i], 0.0f) << c.input;
      EXPECT_LT(angles[i], 360.0f) << c.input;
    }
    EXPECT_TRUE(angles.x <= 90.0f || angles.x >= 270.0f) << c.input << " gave pitch " << angles.x;
    EXPECT_TRUE(SameAngles(angles, c.expected, c.tolerance)) << "from " << c.input;
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q)) << "from " << c.input;
    EXPECT_TRUE(SameAngles(Negated(q).EulerAngles(), angles, 1e-4f)) << "from " << c.input;
  }
}

TEST(Quaternion, EulerAnglesTreatsAHairBesideThePoleAsThePole) {
  // Within rounding of the pole the split between yaw and roll is noise, so it is not
  // reported; the turn differs from the input by far less than a float can tell.
  EXPECT_TRUE(SameAngles(Quaternion::Euler(89.99999f, 30, 45).EulerAngles(), {90, 345, 0}));
  EXPECT_TRUE(SameAngles(Quaternion::Euler(-89.99999f, 30, 45).EulerAngles(), {270, 75, 0}));
  // The same turn as Euler(90, 30, 45), built up from products instead.
  const Quaternion q = Quaternion::AngleAxis(30, Vector3::Up()) * Quaternion::AngleAxis(90, Vector3::Right()) *
                       Quaternion::AngleAxis(45, Vector3::Forward());
  EXPECT_TRUE(SameAngles(q.EulerAngles(), {90, 345, 0}));
  const Quaternion down = Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()) *
                          Quaternion::AngleAxis(20, Vector3::Forward());
  EXPECT_TRUE(SameAngles(down.EulerAngles(), {90, 340, 0}));
}

TEST(Quaternion, EulerAnglesStaysTheSameRotationCloseToThePoles) {
  for (const float pitch : {89.9f, 89.99f, 89.999f, 90.001f, -89.99f, -89.9999f}) {
    const Quaternion q = Quaternion::Euler(pitch, 40, -25);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q)) << "pitch " << pitch;
  }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsTopUp) {
  struct Case {
    Vector3 forward, up, expectedUp;
  };
  const Case cases[] = {
      {Vector3::Right(), Vector3::Up(), Vector3::Up()},
      {Vector3::Back(), Vector3::Up(), Vector3::Up()},
      {Vector3::Back(), Vector3::Down(), Vector3::Down()},  // upside down: a half turn about X
      {{1, 1, 0}, Vector3::Up(), {-kHalfSqrt2, kHalfSqrt2, 0}},  // up as close as a right angle allows
      {{0, 0, 2}, {0, 5, 5}, Vector3::Up()},
      {Vector3::Forward(), Vector3::Right(), Vector3::Right()},
      {{3, 0, 0}, Vector3::Down(), Vector3::Down()},
      // Parallel to up: the shortest turn from forward, so the top tips away.
      {Vector3::Up(), Vector3::Up(), Vector3::Back()},
      {Vector3::Down(), Vector3::Up(), Vector3::Forward()},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1, 1e-6f) << c.forward;
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized())) << c.forward << " up " << c.up;
    EXPECT_TRUE(Near(q * Vector3::Up(), c.expectedUp)) << c.forward << " up " << c.up;
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, FromToRotationIsTheShortestTurn) {
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right()}, {{0, 0, 3}, {0, 2, 0}},          {Vector3::Right(), {1, 1, 1}},
      {{1, 2, 3}, {2, 4, 6}},                 {Vector3::Up(), Vector3::Down()}, {Vector3::Forward(), Vector3::Back()},
      {{1, 0, 0}, {-1, 1e-4f, 0}}, {{1, 2, 3}, {-2, -4, -6}}, {{1, 2, 3}, {-5, -10, -15}}, {{0.3f, -0.7f, 0.1f}, {-3, 7, -1}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from << " to " << c.to;
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f)
        << c.from << " to " << c.to;
  }
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                           Quaternion::AngleAxis(90, Vector3::Up())));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, AngleMeasuresTheTurnBetween) {
  struct Case {
    Quaternion a, b;
    float expected;
  };
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Case cases[] = {
      {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 90},
      {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
      {q, Negated(q), 0},  // the same rotation
      {q, q * Quaternion::AngleAxis(37, {1, -2, 5}), 37},
      {Quaternion::Identity(), Quaternion::Euler(0, 0, 180), 180},
      {Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up()), 0.01f},  // no acos rounding floor
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-3f) << c.a << " and " << c.b;
  }
}

TEST(Quaternion, SlerpTakesTheShortArcAtAnEvenPace) {
  const Quaternion quarter = Quaternion::Euler(0, 90, 0);
  struct Case {
    Quaternion to;
    float t;
    float expectedYaw;
  };
  const Case cases[] = {
      {quarter, 0.5f, 45},
      {quarter, 0.25f, 22.5f},  // a normalised lerp would give 21.6
      {Negated(quarter), 0.5f, 45},
      {Quaternion::Euler(0, 270, 0), 0.5f, -45},
      {quarter, 1.5f, 90},
      {quarter, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), c.to, c.t), Quaternion::Euler(0, c.expectedYaw, 0)))
        << "to " << c.to << " t " << c.t;
  }
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), quarter, 2), Quaternion::Euler(0, 180, 0)));
  // No arc at all between equal rotations.
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, q, 0.3f), q));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, Negated(q), 0.3f), q));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Identity(), 0.3f),
                           Quaternion::Identity()));
}

TEST(Quaternion, LerpMixesAlongTheShortArcAndNormalises) {
  const Quaternion half = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(Quaternion::Dot(half, half), 1, 1e-6f);
  EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 270, 0), 0.5f),
                           Quaternion::Euler(0, -45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 3),
                           Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, RotateTowardsStepsWithoutPassingTheTarget) {
  struct Case {
    Quaternion from, to;
    float maxDegrees;
    Quaternion expected;
  };
  const Case cases[] = {
      {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30, Quaternion::Euler(0, 30, 0)},
      {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 120, Quaternion::Euler(0, 90, 0)},
      {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0, Quaternion::Identity()},
      {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 5, Quaternion::Euler(0, 5, 0)},
      {Quaternion::Euler(40, 0, 0), Quaternion::Euler(40, 0, 0), 5, Quaternion::Euler(40, 0, 0)},
  };
  for (const Case& c : cases) {
    const Quaternion result = Quaternion::RotateTowards(c.from, c.to, c.maxDegrees);
    EXPECT_TRUE(SameRotation(result, c.expected)) << c.from << " to " << c.to << " by " << c.maxDegrees;
  }
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 120),
            Quaternion::Euler(0, 90, 0));
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(25, -70, 140);
  const Vector3 v(1, -2, 3);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
  EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity());
}

TEST(Quaternion, ToAngleAxisRecoversTheTurn) {
  struct Case {
    Quaternion q;
    float angle;
    Vector3 axis;
  };
  const Case cases[] = {
      {Quaternion::AngleAxis(120, {1, 2, 3}), 120, Vector3(1, 2, 3).Normalized()},
      {Quaternion::AngleAxis(-90, Vector3::Up()), 90, Vector3::Down()},
      {Quaternion::AngleAxis(300, Vector3::Up()), 300, Vector3::Up()},
      {Quaternion::AngleAxis(1e-3f, {0, 0, -2}), 1e-3f, Vector3::Back()},
      {Quaternion::Identity(), 0, Vector3::Right()},
  };
  for (const Case& c : cases) {
    float angle = -1;
    Vector3 axis;
    c.q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, c.angle, 1e-3f) << c.q;
    EXPECT_TRUE(Near(axis, c.axis)) << c.q;
  }
}

TEST(Quaternion, NormalizeScalesToUnitLength) {
  EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 2, 0, 2}), Quaternion::Euler(0, 90, 0)));
  EXPECT_NEAR(Quaternion(1, 2, 3, 4).Normalized().w, 4 / std::sqrt(30.0f), 1e-6f);
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
}

}  // namespace
}  // namespace engine
