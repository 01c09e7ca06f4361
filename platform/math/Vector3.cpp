/*
 * Computes the vector operations that need branches or roots: clamped steps, angles, projection,
 * damping and turning between directions. RotateTowards and Slerp take the same path: they split
 * both inputs into length and unit direction, measure the angle with RadiansBetween, swing the
 * direction with Turn and multiply a separately changed length back on. SmoothDamp keeps its state
 * in the caller's currentVelocity, so the same variable has to be passed in again at the next
 * step.
 */
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <stdexcept>

namespace engine {
namespace {

constexpr float kMinDirectionLength = 1e-5f;

// In double: angles come from dot products, and float would round the small
// differences of nearly parallel vectors away.
double Dot64(Vector3 a, Vector3 b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

// Radians between non-zero vectors; atan2 stays exact near 0 and 180 degrees.
double RadiansBetween(Vector3 a, Vector3 b) {
  const double cx = static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y;
  const double cy = static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z;
  const double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), Dot64(a, b));
}

// Some unit vector perpendicular to the unit vector v.
Vector3 Perpendicular(Vector3 v) {
  // An axis nearly parallel to v would give a cross product close to zero. Right serves until
  // |v.x| reaches 0.9, then Up: v = (1, 0, 0) gives (0, 0, 1).
  return Vector3::Cross(v, std::abs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up()).Normalized();
}

// The unit vector from, turned by radians in the plane it shares with the unit vector to.
Vector3 Turn(Vector3 from, Vector3 to, double radians) {
  Vector3 side = to - from * Vector3::Dot(from, to);
  const float sideLength = side.Magnitude();
  // The directions coincide or are opposite, so they span no plane. Coinciding ones need no turn;
  // for opposite ones any perpendicular is as good a way round as another.
  if (sideLength < 1e-6f) {
    if (Vector3::Dot(from, to) > 0.0f) return from;
    side = Perpendicular(from);
  } else {
    side /= sideLength;
  }
  return from * static_cast<float>(std::cos(radians)) + side * static_cast<float>(std::sin(radians));
}

}  // namespace

float& Vector3::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  throw std::out_of_range("Vector3 index");
}

float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  return length > kMinDirectionLength ? *this / length : Zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // A negative step skips the arrival test, since its square would look like reach, and moves
  // away: from 0 towards 10 with -2 ends at -2. The zero test keeps the division below from
  // dividing by zero.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqrLength = v.SqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrLength));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const double lengths = std::sqrt(Dot64(from, from) * Dot64(to, to));
  if (lengths < 1e-15) return 0.0f;
  // Rounding can put the cosine of parallel vectors just above 1, where acos gives NaN; hence the
  // clamp.
  return static_cast<float>(std::acos(std::clamp(Dot64(from, to) / lengths, -1.0, 1.0)) * (180.0 / std::numbers::pi));
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrLength = Dot(onNormal, onNormal);
  if (sqrLength < Mathf::Epsilon) return Zero();
  // Dividing by the squared length lets onNormal have any length: (2, 3, 0) on (0, 2, 0) gives 6 /
  // 4 = 1.5 times it, (0, 3, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // 1 / (a cubic fit of e^x): close to e^-x for frame-sized steps and positive for any.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The overshoot test needs the real target; target itself is replaced below by a point at most
  // maxChange away.
  const Vector3 goal = target;
  const float maxChange = maxSpeed * smoothTime;
  Vector3 change = current - target;
  const float sqrChange = change.SqrMagnitude();
  if (sqrChange > maxChange * maxChange) change *= maxChange / std::sqrt(sqrChange);
  target = current - change;
  // One step of a critically damped spring. temp uses the old velocity, so it has to be computed
  // before currentVelocity is replaced.
  const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  Vector3 result = target + (change + temp) * decay;
  // Positive once result lies beyond goal as seen from current: going from 0 to 10 and landing on
  // 10.5 gives 10 * 0.5. Clearing the velocity keeps the next step from carrying on past the goal.
  if (Dot(goal - current, result - goal) > 0.0f) {
    result = goal;
    currentVelocity = Zero();
  }
  return result;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  const float currentLength = current.Magnitude();
  const float targetLength = target.Magnitude();
  if (currentLength <= kMinDirectionLength || targetLength <= kMinDirectionLength) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const Vector3 from = current / currentLength;
  const Vector3 to = target / targetLength;
  const double angle = RadiansBetween(current, target);
  const Vector3 direction = angle <= maxRadiansDelta ? to : Turn(from, to, maxRadiansDelta);
  return direction * Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float lengthA = a.Magnitude();
  const float lengthB = b.Magnitude();
  if (lengthA <= kMinDirectionLength || lengthB <= kMinDirectionLength) return Lerp(a, b, t);
  const Vector3 from = a / lengthA;
  const Vector3 to = b / lengthB;
  // From (2, 0, 0) to (0, 4, 0) at t = 0.5 this is a turn of 45 degrees and a length of 3, about
  // (2.12, 2.12, 0).
  return Turn(from, to, RadiansBetween(a, b) * t) * Mathf::Lerp(lengthA, lengthB, t);
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
