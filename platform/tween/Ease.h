#pragma once
// The easing curves and loop modes of tweens. Their order and numbering are fixed:
// designers' values give them by number.

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/TypeOf.h"
#include "platform/math/Mathf.h"

namespace engine {

enum class EaseType : std::uint8_t {
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};
inline constexpr int kEaseTypeCount = 33;

enum class LoopType : std::uint8_t { none, loop, pingPong };

std::string_view EaseName(EaseType type);
std::optional<EaseType> EaseFromName(std::string_view name);
std::string_view LoopName(LoopType type);
std::optional<LoopType> LoopFromName(std::string_view name);

EnumDescription DescribeEnum(EaseType);
EnumDescription DescribeEnum(LoopType);

// The curves are inline: the tween phase evaluates one per running tween.
namespace easing {

// 2^x within about two float roundings, for x in [-126, 126]; the curves pass [-20, 0].
inline float Exp2(float x) {
  // Adding and taking away 1.5 * 2^23 rounds to the nearest whole number.
  const float rounded = (x + 12582912.0f) - 12582912.0f;
  const int whole = static_cast<int>(rounded);
  const float f = x - rounded;  // in [-0.5, 0.5]
  // A near-minimax polynomial for 2^f (relative error below 2e-8), 1 at f = 0, evaluated
  // in pairs so that its chain of dependent steps stays short.
  const float f2 = f * f;
  const float low = 1.0f + 0.69314718f * f;
  const float mid = 0.24022651f + 0.055503272f * f;
  const float high = 0.0096180253f + 0.0013400433f * f + 0.00015469732f * f2;
  const float p = low + f2 * (mid + f2 * high);
  return p * std::bit_cast<float>(static_cast<std::uint32_t>(whole + 127) << 23);
}

constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

inline float Power(float t, int n) {
  float result = t;
  for (int i = 1; i < n; ++i) result *= t;
  return result;
}

inline float InPower(float t, int n) { return Power(t, n); }
inline float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
inline float InOutPower(float t, int n) {
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

inline float OutBounce(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return k * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// The elastic curves are written with the amplitude at its smallest (the whole change),
// where the phase shift is a quarter period.
inline float InElastic(float t, float period) {
  const float u = t - 1.0f;
  return -Exp2(10.0f * u) * std::sin((u - period / 4) * kTwoPi / period);
}

inline float OutElastic(float t, float period) {
  return Exp2(-10.0f * t) * std::sin((t - period / 4) * kTwoPi / period) + 1.0f;
}

inline float Spring(float t) {
  t = Mathf::Clamp01(t);
  const float swing = std::sin(t * Mathf::PI * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f);
  return (swing + t) * (1.0f + 1.2f * (1.0f - t));
}

}  // namespace easing

// The damped swing of punches: 0 at both ends, its first peak about 0.6 near t = 0.075.
inline float PunchCurve(float t) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  return easing::Exp2(-10.0f * t) * std::sin(t * easing::kTwoPi / easing::kElasticPeriod);
}

// The share of the way from start to end at time fraction t in [0, 1]: 0 at t = 0 and 1 at
// t = 1, except punch, which swings out and back to 0. Back, elastic and spring overshoot.
[[gnu::always_inline]] inline float Ease(EaseType type, float t) {
  using namespace easing;
  switch (type) {
    case EaseType::easeInQuad: return InPower(t, 2);
    case EaseType::easeOutQuad: return OutPower(t, 2);
    case EaseType::easeInOutQuad: return InOutPower(t, 2);
    case EaseType::easeInCubic: return InPower(t, 3);
    case EaseType::easeOutCubic: return OutPower(t, 3);
    case EaseType::easeInOutCubic: return InOutPower(t, 3);
    case EaseType::easeInQuart: return InPower(t, 4);
    case EaseType::easeOutQuart: return OutPower(t, 4);
    case EaseType::easeInOutQuart: return InOutPower(t, 4);
    case EaseType::easeInQuint: return InPower(t, 5);
    case EaseType::easeOutQuint: return OutPower(t, 5);
    case EaseType::easeInOutQuint: return InOutPower(t, 5);
    case EaseType::easeInSine: return 1.0f - std::cos(t * Mathf::PI / 2);
    case EaseType::easeOutSine: return std::sin(t * Mathf::PI / 2);
    case EaseType::easeInOutSine: return (1.0f - std::cos(t * Mathf::PI)) / 2;
    // The exponential curves never quite reach their ends; the ends are pinned.
    case EaseType::easeInExpo: return t <= 0.0f ? 0.0f : Exp2(10.0f * (t - 1.0f));
    case EaseType::easeOutExpo: return t >= 1.0f ? 1.0f : 1.0f - Exp2(-10.0f * t);
    case EaseType::easeInOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? Exp2(20.0f * t - 10.0f) / 2 : (2.0f - Exp2(10.0f - 20.0f * t)) / 2;
    case EaseType::easeInCirc: return 1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - t * t));
    case EaseType::easeOutCirc: return std::sqrt(Mathf::Max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case EaseType::easeInOutCirc: {
      const float u = 2.0f * t;
      return t < 0.5f ? (1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - u * u))) / 2
                      : (std::sqrt(Mathf::Max(0.0f, 1.0f - (2.0f - u) * (2.0f - u))) + 1.0f) / 2;
    }
    case EaseType::linear: return t;
    case EaseType::spring: return Spring(t);
    case EaseType::easeInBounce: return 1.0f - OutBounce(1.0f - t);
    case EaseType::easeOutBounce: return OutBounce(t);
    case EaseType::easeInOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2 : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2;
    case EaseType::easeInBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case EaseType::easeOutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case EaseType::easeInOutBack: {
      const float u = 2.0f * t;
      if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2;
      const float v = u - 2.0f;
      return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) / 2;
    }
    case EaseType::easeInElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return InElastic(t, kElasticPeriod);
    case EaseType::easeOutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return OutElastic(t, kElasticPeriod);
    case EaseType::easeInOutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const float u = 2.0f * t;
      if (u < 1.0f) return InElastic(u, kElasticInOutPeriod) / 2;
      return (OutElastic(u - 1.0f, kElasticInOutPeriod) - 1.0f) / 2 + 1.0f;
    }
    case EaseType::punch: return PunchCurve(t);
  }
  return t;
}

}  // namespace engine
