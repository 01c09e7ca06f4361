/*
 * Builds and applies 4x4 transforms for placements, cameras and projections. The builders set only
 * the entries they need, because a new Matrix4x4 starts as all zeros. TRS and LookAt take their
 * axes from the same quaternion expansion, one writing them as columns and the other as rows, so
 * with unit scale and the same position and rotation they undo each other. The point functions
 * build on one another: the vector product, then translation, then the divide by w. Determinant
 * and Inverse share one set of 2x2 minors.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

namespace engine {
namespace {

// Columns of the rotation matrix of a unit quaternion: the images of Right, Up, Forward.
void RotationColumns(Quaternion q, Vector3& right, Vector3& up, Vector3& forward) {
  // The formulas hold only for a unit q, since nothing here divides by its length. For a 90 degree
  // turn about Up, q is about (0, 0.707, 0, 0.707), so yy and wy are 0.5: right becomes (0, 0, -1)
  // and forward becomes (1, 0, 0).
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  right = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  up = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
  forward = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), in double;
// the determinant and every cofactor of a 4x4 matrix are sums of their products.
struct Minors {
  double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;

  explicit Minors(const Matrix4x4& m) {
    auto a = [&m](int row, int col) { return static_cast<double>(m(row, col)); };
    s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  }

  // Expansion over pairs of rows: each minor of the top rows meets the one from the two columns it
  // leaves out, with alternating sign. For the identity only s0 * c5 = 1 remains.
  double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Vector3 right, up, forward;
  RotationColumns(rotation, right, up, forward);
  // Scaling whole columns makes the scale act along the object's own axes, before the rotation.
  // Scaling rows instead would stretch along the parent axes and shear rotated objects.
  right *= scale.x;
  up *= scale.y;
  forward *= scale.z;
  return {{right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, position.x,
           position.y, position.z, 1}};
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  // The cotangent of half the angle: 90 degrees gives 1, and a narrower field gives a larger value
  // and so a bigger image.
  const float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 result;
  result(0, 0) = focal / aspect;
  result(1, 1) = focal;
  // These two terms put the near plane at -1 and the far plane at +1 after the divide by w. With
  // near 1 and far 3 they are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 / 3 = 1. Equal
  // planes would divide by zero.
  result(2, 2) = (zFar + zNear) / (zFar - zNear);
  result(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  result(3, 2) = 1.0f;
  return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 result;
  // Each axis gets a scale and an offset that take its range to [-1, 1]. With left 0 and right 10,
  // x becomes 0.2 * x - 1. The two bounds of an axis must differ.
  result(0, 0) = 2.0f / (right - left);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 2) = 2.0f / (zFar - zNear);
  result(2, 3) = -(zFar + zNear) / (zFar - zNear);
  result(3, 3) = 1.0f;
  return result;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Vector3 right, top, forward;
  // When eye equals target the direction is zero and LookRotation returns identity, so the view
  // keeps the world axes.
  RotationColumns(Quaternion::LookRotation(target - eye, up), right, top, forward);
  // The inverse of a rotation then a translation: the transposed rotation, and the
  // eye moved to the origin.
  Matrix4x4 result;
  const Vector3 rows[3] = {right, top, forward};
  for (int row = 0; row < 3; ++row) {
    result(row, 0) = rows[row].x;
    result(row, 1) = rows[row].y;
    result(row, 2) = rows[row].z;
    // Moves the eye to the origin, measured along the camera's axes. An eye at (0, 0, -5) looking
    // down +Z gets +5 here, so the world origin lies at depth 5.
    result(row, 3) = -Vector3::Dot(rows[row], eye);
  }
  result(3, 3) = 1.0f;
  return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  return MultiplyPoint3x4(p) / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return MultiplyVector(p) + Vector3(a(0, 3), a(1, 3), a(2, 3));
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

float Matrix4x4::Determinant() const { return static_cast<float>(Minors(*this).Determinant()); }

Matrix4x4 Matrix4x4::Inverse() const {
  const Minors k(*this);
  const double det = k.Determinant();
  // The test is exact, so a tiny nonzero determinant is still divided by and gives very large
  // entries. A TRS with a zero scale component has a zero column and ends here.
  if (det == 0.0) return Zero();
  auto a = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
  // The transposed cofactors. The first two columns use the minors of the bottom rows and the last
  // two those of the top rows; everything stays in double until the final division.
  const double adjugate[4][4] = {
      {a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3, -a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3,
       a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3, -a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3},
      {-a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1, a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1,
       -a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1, a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1},
      {a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0, -a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0,
       a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0, -a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0},
      {-a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0, a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0,
       -a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0, a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0}};
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result(row, col) = static_cast<float>(adjugate[row][col] / det);
  }
  return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
  }
  return result;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      // Written to a separate result, so an assignment such as a = a * b never reads entries
      // already overwritten.
      result(row, col) = sum;
    }
  }
  return result;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
  for (int row = 0; row < 4; ++row) {
    // Later rows start with a space to line up under the bracket, and no newline follows the
    // closing one.
    out << (row == 0 ? "[" : " ");
    for (int col = 0; col < 4; ++col) out << (col == 0 ? "" : ", ") << matrix(row, col);
    out << (row == 3 ? "]" : ";\n");
  }
  return out;
}

}  // namespace engine
