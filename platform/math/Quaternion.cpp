#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace engine {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

double Dot4(Quaternion a, Quaternion b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z +
         static_cast<double>(a.w) * b.w;
}

double Dot3(Vector3 a, Vector3 b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

Quaternion Scaled(Quaternion q, double s) {
  return {static_cast<float>(q.x * s), static_cast<float>(q.y * s), static_cast<float>(q.z * s),
          static_cast<float>(q.w * s)};
}

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// (x, y, z, w) scaled to unit length; identity when it is zero.
Quaternion Unit(double x, double y, double z, double w) {
  const double length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length == 0.0) return Quaternion::Identity();
  return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
          static_cast<float>(w / length)};
}

// a * wa + b * wb, normalised.
Quaternion Mix(Quaternion a, double wa, Quaternion b, double wb) {
  return Unit(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
}

// The rotation whose columns are the images of Right, Up and Forward (an orthonormal,
// same-handed basis). Divides by the largest of the four candidates for stability.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const double m00 = right.x, m10 = right.y, m20 = right.z;
  const double m01 = up.x, m11 = up.y, m21 = up.z;
  const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const double trace = m00 + m11 + m22;
  double x, y, z, w;
  if (trace > 0.0) {
    const double s = 2.0 * std::sqrt(trace + 1.0);
    w = 0.25 * s, x = (m21 - m12) / s, y = (m02 - m20) / s, z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
    w = (m21 - m12) / s, x = 0.25 * s, y = (m01 + m10) / s, z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
    w = (m02 - m20) / s, x = (m01 + m10) / s, y = 0.25 * s, z = (m12 + m21) / s;
  } else {
    const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
    w = (m10 - m01) / s, x = (m02 + m20) / s, y = (m12 + m21) / s, z = 0.25 * s;
  }
  return Unit(x, y, z, w);
}

// Radians to degrees in [0, 360).
float WrapDegrees(double radians) {
  double degrees = std::fmod(radians * kRadToDeg, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  const auto result = static_cast<float>(degrees);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The product qy * qx * qz written out, in double so that large angles reduce cleanly.
  const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
  const double length = std::sqrt(Dot3(axis, axis));
  if (length == 0.0) return Identity();
  const double half = angleDegrees * kDegToRad * 0.5;
  const double s = std::sin(half) / length;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 right = Vector3::Cross(up.Normalized(), f);
  const float rightLength = right.Magnitude();
  if (rightLength < 1e-6f) return FromToRotation(Vector3::Forward(), f);
  right /= rightLength;
  return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  if (from.Normalized() == Vector3::Zero() || to.Normalized() == Vector3::Zero()) return Identity();
  // Twice the turn from f to the half-way direction h is the turn from f to t, and
  // (f x h, f . h) is that quaternion with no trigonometry. Double precision keeps
  // the small gap of nearly opposite directions, which float would round away.
  const double fromLength = std::sqrt(Dot3(from, from)), toLength = std::sqrt(Dot3(to, to));
  const double f[3] = {from.x / fromLength, from.y / fromLength, from.z / fromLength};
  const double sum[3] = {f[0] + to.x / toLength, f[1] + to.y / toLength, f[2] + to.z / toLength};
  const double sumLength = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (sumLength < 1e-9) {
    const Vector3 f32 = from.Normalized();
    const Vector3 axis = Vector3::Cross(f32, std::abs(f32.x) < 0.9f ? Vector3::Right() : Vector3::Up()).Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const double h[3] = {sum[0] / sumLength, sum[1] / sumLength, sum[2] / sumLength};
  return Unit(f[1] * h[2] - f[2] * h[1], f[2] * h[0] - f[0] * h[2], f[0] * h[1] - f[1] * h[0],
              f[0] * h[0] + f[1] * h[1] + f[2] * h[2]);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const double lengths = std::sqrt(Dot4(a, a) * Dot4(b, b));
  if (lengths == 0.0) return 0.0f;
  const double cosine = std::min(std::abs(Dot4(a, b)) / lengths, 1.0);
  return static_cast<float>(2.0 * std::acos(cosine) * kRadToDeg);
}

Quaternion Quaternion::Normalize(Quaternion q) { return Unit(q.x, q.y, q.z, q.w); }

Quaternion Quaternion::Inverse(Quaternion q) {
  const double sqrLength = Dot4(q, q);
  if (sqrLength == 0.0) return Identity();
  return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0 / sqrLength);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  double cosine = Dot4(a, b);
  if (cosine < 0.0) {
    b = Negated(b);
    cosine = -cosine;
  }
  // Nearly equal rotations: sin(angle) would vanish, and a straight mix is as good.
  if (cosine > 1.0 - 1e-10) return Mix(a, 1.0 - t, b, t);
  const double angle = std::acos(std::min(cosine, 1.0));
  const double sine = std::sin(angle);
  return Mix(a, std::sin((1.0 - t) * angle) / sine, b, std::sin(t * angle) / sine);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot4(a, b) < 0.0) b = Negated(b);
  return Mix(a, 1.0 - t, b, t);
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle <= maxDegreesDelta || angle == 0.0f) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Vector3 Quaternion::EulerAngles() const {
  // Writing q = qy * qx * qz out with half angles (h = angle / 2) gives
  //   w + x = (cos hx + sin hx) cos(hy - hz),   y - z = (cos hx + sin hx) sin(hy - hz)
  //   w - x = (cos hx - sin hx) cos(hy + hz),   y + z = (cos hx - sin hx) sin(hy + hz)
  // and with pitch in [-90, 90] both factors are >= 0. Reading the angles off these
  // pairs with atan2 stays accurate right up to the poles, where a matrix-based
  // asin loses half its digits. Working on ratios also makes the length irrelevant.
  const double qx = x, qy = y, qz = z, qw = w;
  const double plus = std::hypot(qw + qx, qy - qz);   // cos hx + sin hx
  const double minus = std::hypot(qw - qx, qy + qz);  // cos hx - sin hx
  if (plus + minus == 0.0) return Vector3::Zero();
  const double pitch = 2.0 * std::atan2(plus - minus, plus + minus);
  constexpr double kPole = 1e-6;
  double yaw, roll;
  if (minus <= kPole * (plus + minus)) {
    yaw = 2.0 * std::atan2(qy - qz, qw + qx);
    roll = 0.0;
  } else if (plus <= kPole * (plus + minus)) {
    yaw = 2.0 * std::atan2(qy + qz, qw - qx);
    roll = 0.0;
  } else {
    const double sum = std::atan2(qy + qz, qw - qx);   // hy + hz
    const double diff = std::atan2(qy - qz, qw + qx);  // hy - hz
    yaw = sum + diff;
    roll = sum - diff;
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  const double sine = std::sqrt(Dot3({q.x, q.y, q.z}, {q.x, q.y, q.z}));
  if (sine == 0.0) {
    angleDegrees = 0.0f;
    axis = Vector3::Right();
    return;
  }
  angleDegrees = static_cast<float>(2.0 * std::atan2(sine, static_cast<double>(q.w)) * kRadToDeg);
  axis = Vector3(static_cast<float>(q.x / sine), static_cast<float>(q.y / sine), static_cast<float>(q.z / sine));
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
