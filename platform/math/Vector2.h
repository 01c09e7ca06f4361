/*
 * A pair of floats with the usual arithmetic, componentwise helpers and interpolation. The short
 * operations are constexpr where they need no square root, and the binary operators are built on
 * the compound ones. Functions that need more are defined out of line, which keeps Vector3 out of
 * this header.
 */
#pragma once

#include <iosfwd>

#include "platform/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Right() { return {1, 0}; }

  // 0 is x, 1 is y; anything else throws std::out_of_range.
  float& operator[](int i);
  float operator[](int i) const;

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 v) { x += v.x; y += v.y; return *this; }
  constexpr Vector2& operator-=(Vector2 v) { x -= v.x; y -= v.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // No check for a zero s: the components then become infinite or NaN.
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // The left operand arrives by value, so += changes a copy and the caller's vector stays as it
  // was.
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return a += b; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return a -= b; }
  friend constexpr Vector2 operator*(Vector2 v, float s) { return v *= s; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return v *= s; }
  friend constexpr Vector2 operator/(Vector2 v, float s) { return v /= s; }
  // Exact comparison; use Distance with a tolerance for computed values.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

  // Enough for comparing lengths, as it avoids the square root: (3, 4) gives 25 here and 5 from
  // Magnitude.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
  // Zero for vectors of length 1e-5 or less, where a direction means nothing.
  Vector2 Normalized() const;
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result can differ from both inputs: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  // Values of t outside [0, 1] extrapolate: from (0, 0) to (2, 0), t = 1.5 gives (3, 0), where
  // Lerp stops at (2, 0). At t = 1 rounding can leave the result slightly off b.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // Unsigned, in degrees; 0 when |a| * |b| < 1e-15.
  static float Angle(Vector2 from, Vector2 to);
  // currentVelocity is both input and output: keep one variable per smoothed value and pass it
  // again on the next call.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Mathf::Infinity);
};

std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace engine
