#pragma once
// Column-major 4x4 matrix acting on column vectors: m[col * 4 + row], so the array can
// go to OpenGL as it is and A * B applies B first.
//
// Clip space: view space is left-handed like the world (the camera looks down +Z, +Y
// up, +X right). Perspective and Ortho map it to OpenGL clip space, x, y, z in
// [-w, w] with z = -w on the near plane and z = +w on the far plane; Perspective
// puts the view depth into w. OpenGL's device space is left-handed too (depth grows
// into the screen), so nothing is mirrored on the way and triangles keep the winding
// the camera sees them with.

#include <iosfwd>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // Vertical field of view in degrees; aspect is width / height.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The view matrix (world to view) of a camera at eye looking at target, its top
  // towards up as far as possible; it is the inverse of the camera's placement with
  // Quaternion::LookRotation(target - eye, up).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  // With the divide by w; w must not be 0.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine only: ignores the bottom row, which is faster for placements.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Ignores translation.
  Vector3 MultiplyVector(Vector3 v) const;

  float Determinant() const;
  // All zeros when the matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
      if (a.m[i] != b.m[i]) return false;
    }
    return true;
  }
};

// Row by row.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace engine
