/*
 * A plain value of four floats with component-wise arithmetic that can run at compile time. The
 * operators treat alpha like the other channels, and Lerp limits only t before handing over to
 * LerpUnclamped.
 */
#pragma once
// Linear RGBA with components nominally in [0, 1]; nothing clamps them.

#include <iosfwd>

#include "platform/math/Mathf.h"

namespace engine {

struct Color {
  // Alpha starts at 1, so a default colour is opaque black, unlike Clear().
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // The warm yellow that component engines traditionally name so, not pure (1, 1, 0).
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // Alpha is added too: White() + Black() has an alpha of 2.
  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  // Scales alpha as well: White() * 0.5f is (0.5, 0.5, 0.5, 0.5), not the opaque Gray().
  friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend constexpr Color operator*(float s, Color c) { return c * s; }
  // A zero divisor is not caught and gives infinite or NaN components.
  friend constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
  // Exact comparison, so colours that differ only by rounding are unequal.
  friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

  // Goes past the ends for t outside [0, 1]: Black() to White() at 1.5 gives 1.5 in r, g and b,
  // while Lerp stops at White().
  static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
};

std::ostream& operator<<(std::ostream& out, Color c);

}  // namespace engine
