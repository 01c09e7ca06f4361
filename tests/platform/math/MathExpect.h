#pragma once
// Tolerant comparisons for the math tests, with messages that show both sides.

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/math/Math.h"

namespace engine::mathtest {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
  if (Vector2::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation, judged by where the axes end up, so that q and -q agree and the
// check does not lean on Quaternion::Angle.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
  for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
    if (!(Vector3::Distance(actual * axis, expected * axis) <= tolerance)) {
      return ::testing::AssertionFailure() << actual << " turns " << axis << " to " << actual * axis << " but "
                                           << expected << " turns it to " << expected * axis;
    }
  }
  return ::testing::AssertionSuccess();
}

// Angle triples compared modulo 360.
inline ::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) {
    if (!(Mathf::Abs(Mathf::DeltaAngle(actual[i], expected[i])) <= tolerance)) {
      return ::testing::AssertionFailure() << actual << " differs from " << expected << " in component " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::mathtest
