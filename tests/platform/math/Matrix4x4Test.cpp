/*
 * Checks matrix layout, composition, inversion and the projection and view builders. Matrices are
 * mostly judged by what they do to points, compared through Near, while inverses are also
 * multiplied back and held against the identity by NearIdentity. Expected values follow a
 * left-handed frame in which the camera looks along +Z and clip depth runs from -1 to 1.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/math/Math.h"
#include "platform/math/MathExpect.h"

namespace engine {
namespace {

using mathtest::Near;

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tolerance = 1e-5f) {
  const Matrix4x4 identity = Matrix4x4::Identity();
  for (int i = 0; i < 16; ++i) {
    // Written as a negated <= so that a NaN element fails; a plain > would let it through.
    if (!(Mathf::Abs(m.m[i] - identity.m[i]) <= tolerance)) {
      return ::testing::AssertionFailure() << "not the identity:\n" << m;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, StorageIsColumnMajor) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity(), Vector3::One());
  // m(row, column) reads element row + 4 * column of the array, so the translation in column 3
  // fills elements 12 to 14. Transposing moves it into row 3.
  EXPECT_EQ(m(0, 3), 1.0f);
  EXPECT_EQ(m(2, 3), 3.0f);
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  const Matrix4x4 t = m.Transpose();
  EXPECT_EQ(t(3, 0), 1.0f);
  EXPECT_EQ(t(0, 3), 0.0f);
}

// Forward scaled by 4, yawed 90 degrees to (4, 0, 0), then moved by (1, 2, 3).
TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 3, 4});
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::Forward()), {5, 2, 3}));
  // Right is scaled to (2, 0, 0), yawed to (0, 0, -2), then moved to (1, 2, 1).
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::Right()), {1, 2, 1}));
  EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::Up()), {1, 5, 3}));
  // MultiplyVector leaves out the translation, as suits a direction.
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), {4, 0, 0}));
  // Rotation and translation do not change volume, so the determinant is the product of the
  // scales, 2 * 3 * 4.
  EXPECT_NEAR(m.Determinant(), 24, 1e-4f);
}

TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
  const Matrix4x4 move = Matrix4x4::TRS({10, 0, 0}, Quaternion::Identity(), Vector3::One());
  const Matrix4x4 turn = Matrix4x4::TRS(Vector3::Zero(), Quaternion::Euler(0, 90, 0), Vector3::One());
  // Turning first takes forward to (1, 0, 0), and the move makes it (11, 0, 0). Moving first gives
  // (10, 0, 1), which the yaw then swings round to (1, 0, -10).
  EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::Forward()), {11, 0, 0}));
  EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::Forward()), {1, 0, -10}));
}

TEST(Matrix4x4, InverseUndoesAScaledRotatedTranslatedPlacement) {
  // Uneven scale on top of rotation means that transposing the upper 3x3 part would not invert it.
  const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3});
  const Matrix4x4 inverse = m.Inverse();
  for (const Vector3 p : {Vector3::Zero(), Vector3(1, 2, 3), Vector3(-4, 0.5f, 7)}) {
    EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p)) << p;
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(inverse.MultiplyPoint3x4(p)), p)) << p;
  }
  EXPECT_TRUE(NearIdentity(m * inverse));
  EXPECT_TRUE(NearIdentity(inverse * m));
}

TEST(Matrix4x4, InverseOfADenseMatrix) {
  // No zero anywhere, so every cofactor term counts.
  const Matrix4x4 m{{2, 1, 3, 4, 5, 7, 1, 2, 3, 2, 6, 1, 1, 4, 2, 8}};
  EXPECT_NEAR(m.Determinant(), 450, 1e-3f);
  EXPECT_TRUE(NearIdentity(m * m.Inverse()));
  EXPECT_TRUE(NearIdentity(m.Inverse() * m));
}

TEST(Matrix4x4, InverseHandlesProjectionsAndRefusesSingularMatrices) {
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
  EXPECT_TRUE(NearIdentity(projection * projection.Inverse()));
  const Vector3 p(0.5f, -1, 7);
  // The round trip needs MultiplyPoint, which divides by w; MultiplyPoint3x4 would skip that. The
  // tolerance is looser because depth 7 with a near plane at 0.1 lands close to 1, where depths
  // are squeezed together.
  EXPECT_TRUE(Near(projection.Inverse().MultiplyPoint(projection.MultiplyPoint(p)), p, 1e-3f));
  // A zero scale on y flattens space and makes the determinant 0. The answer is then exactly the
  // zero matrix, which callers can test for.
  EXPECT_EQ(Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

// fov 90 gives a focal length of 1, so at depth d the view reaches y = +-d and
// x = +-2d (aspect 2). Depth maps from [1, 11] to [-1, 1]: at d = 2,
// z = ((11 + 1) / 10 * 2 - 2 * 11 * 1 / 10) / 2 = 0.1.
TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
  const Matrix4x4 projection = Matrix4x4::Perspective(90, 2, 1, 11);
  struct Case {
    Vector3 view, ndc;
  };
  // In the last row x = -11 / (2 * 11) = -0.5 and y = 5.5 / 11 = 0.5: the same offset shrinks with
  // depth.
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, -1}}, {{0, 0, 11}, {0, 0, 1}},   {{2, 0, 1}, {1, 0, -1}},
      {{0, -1, 1}, {0, -1, -1}}, {{4, 2, 2}, {1, 1, 0.1f}}, {{-11, 5.5f, 11}, {-0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(projection.MultiplyPoint(c.view), c.ndc)) << c.view;
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
  const Matrix4x4 projection = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
  struct Case {
    Vector3 view, ndc;
  };
  // Depth is linear here, unlike in the perspective case: the middle of [1, 11] maps to 0, and 3.5
  // gives (2 * 3.5 - 12) / 10 = -0.5.
  const Case cases[] = {
      {{-4, -3, 1}, {-1, -1, -1}},
      {{4, 3, 11}, {1, 1, 1}},
      {{0, 0, 6}, {0, 0, 0}},
      {{2, 1.5f, 3.5f}, {0.5f, 0.5f, -0.5f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(projection.MultiplyPoint(c.view), c.ndc)) << c.view;
}

TEST(Matrix4x4, LookAtPutsTheTargetOnThePositiveZAxis) {
  struct Case {
    Vector3 eye, target, up, world, view;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 8}, Vector3::Up(), {1, 2, 8}, {0, 0, 5}},
      {{1, 2, 3}, {1, 2, 8}, Vector3::Up(), {2, 2, 3}, {1, 0, 0}},
      {{1, 2, 3}, {1, 2, 8}, Vector3::Up(), {1, 3, 3}, {0, 1, 0}},
      // Facing +X with +Y up, the camera's right is world -Z.
      {Vector3::Zero(), {5, 0, 0}, Vector3::Up(), {0, 0, -1}, {1, 0, 0}},
      {Vector3::Zero(), {5, 0, 0}, Vector3::Forward(), {0, 0, 1}, {0, 1, 0}},
      // Straight down along up: the top of the view tips towards world forward.
      {{0, 10, 0}, Vector3::Zero(), Vector3::Up(), Vector3::Zero(), {0, 0, 10}},
      {{0, 10, 0}, Vector3::Zero(), Vector3::Up(), {0, 10, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Matrix4x4 view = Matrix4x4::LookAt(c.eye, c.target, c.up);
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(c.world), c.view)) << c.eye << " looking at " << c.target << ": " << c.world;
  }
  // The view matrix must be the inverse of placing the camera in the world, so this ties LookAt to
  // LookRotation for a slanted direction that the table does not cover.
  const Vector3 eye(3, 1, -2), target(-1, 4, 6);
  const Matrix4x4 placement =
      Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye, Vector3::Up()), Vector3::One());
  EXPECT_TRUE(NearIdentity(Matrix4x4::LookAt(eye, target, Vector3::Up()) * placement));
}

}  // namespace
}  // namespace engine
