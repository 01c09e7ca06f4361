#pragma once
// Rotations. A positive angle about an axis turns clockwise seen from the axis' tip
// looking back at the origin: AngleAxis(90, Up) turns Forward into Right.

#include <iosfwd>

#include "platform/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Rotates z degrees about Z, then x about X, then y about Y, all about the fixed
  // world axes: AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Identity for a zero axis; the axis need not be unit length.
  static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
  // +Z along forward and +Y as close to up as possible. A zero forward gives identity;
  // with forward parallel to up (or a zero up) it is the shortest turn of Forward onto
  // forward, so looking straight up tips the top towards Back.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // The shortest turn taking from's direction onto to's; identity if either is zero.
  // Opposite directions turn 180 degrees about an axis perpendicular to from.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The turn between a and b in degrees, 2 * acos(min(|dot|, 1)) of the normalised
  // pair; q and -q are the same rotation.
  static float Angle(Quaternion a, Quaternion b);
  // Identity when q is zero.
  static Quaternion Normalize(Quaternion q);
  // Conjugate over squared length, so non-unit inputs invert too; identity when q is zero.
  static Quaternion Inverse(Quaternion q);

  // Along the shorter arc; Slerp clamps t to [0, 1], SlerpUnclamped goes on past b.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Component mix along the shorter arc, then normalised; t is clamped.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta, without passing to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // Inverse of Euler: each component in [0, 360), pitch x in [0, 90] or [270, 360).
  // At pitch +-90 yaw and roll turn about the same axis, so roll is reported as 0 and
  // the whole turn goes into yaw.
  Vector3 EulerAngles() const;
  Quaternion Normalized() const { return Normalize(*this); }
  // angle in [0, 360] degrees about a unit axis; (0, Right) for identity.
  void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

  // a * b applies b first, then a.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates v; q must be unit length.
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(axis, t);
  }
  // Exact comparison of components; use Angle for "same rotation".
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
};

std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace engine
