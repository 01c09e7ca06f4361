#pragma once
// Scalar helpers. Angles are degrees unless a name says otherwise; the trigonometric
// wrappers take and return radians like the C library they forward to.

#include <cmath>
#include <concepts>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive normal float: a guard against dividing by zero, not a
// tolerance. Compare with Approximately instead.
inline constexpr float Epsilon = std::numeric_limits<float>::min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The integer overloads are templates pinned to int so that a call mixing a float with
// int literals, such as Clamp(x, 0, 1), picks the float overload rather than being
// ambiguous.
constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
template <std::same_as<int> T>
constexpr T Clamp(T value, T min, T max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
template <std::same_as<int> T>
constexpr T Abs(T v) {
  return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) { return a < b ? a : b; }
template <std::same_as<int> T>
constexpr T Min(T a, T b) {
  return a < b ? a : b;
}
constexpr float Max(float a, float b) { return a > b ? a : b; }
template <std::same_as<int> T>
constexpr T Max(T a, T b) {
  return a > b ? a : b;
}
// 1 for zero as well, so that a sign can always be multiplied in.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the default floating-point
// rounding mode does.
inline float Round(float v) { return std::nearbyint(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// True when a and b differ by no more than float rounding of their size would explain.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
// Eases in and out between from and to; t is clamped.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

// t wrapped into [0, length]; length must be positive (0 otherwise). The upper end is
// reachable only through rounding of tiny negative t.
inline float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Goes 0 -> length -> 0 as t runs over 2 * length.
inline float PingPong(float t, float length) {
  return length - Abs(Repeat(t, length * 2.0f) - length);
}
// The shortest signed turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Lerp along the shortest way round; the result is not wrapped into [0, 360).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A negative maxDelta moves away from target.
constexpr float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
// Like MoveTowards but the shortest way round; returns target unchanged once reached.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (Abs(delta) <= maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring towards target, reaching it in roughly smoothTime seconds,
// never faster than maxSpeed and never past target. A non-positive deltaTime changes
// nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

}  // namespace engine::Mathf
