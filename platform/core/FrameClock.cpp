/*
 * Turns each frame's tick count into scaled and unscaled running totals and a budget of fixed
 * physics steps. BeginFrame fills the budget, and TakeFixedStep then spends it one step at a time
 * until it returns false. The static Time functions look up the current world on each call, so
 * they keep no state of their own.
 */
#include "platform/core/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/EventStream.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// The scaled clock stops here rather than wrap (some 40,000 years of game time; seconds at
// the largest scale). Half the tick range, so that waits and delays added to it still fit.
constexpr std::int64_t kEndOfScaledTime = std::numeric_limits<std::int64_t>::max() / 2;
// 1,200,000 ticks × 1e12 is 1.2e18, well under the limit of about 4.6e18.
static_assert(FrameClock::kMaxFrameTicks * static_cast<double>(FrameClock::kMaxTimeScale) < kEndOfScaledTime,
              "the longest frame at the largest scale must fit the clock");

}  // namespace

std::int64_t FrameClock::ToTicks(double seconds) {
  // NaN and infinity also give 0, which WaitForSeconds takes as a wait for the next frame.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  // Far beyond any game's wait; keeps the tick count from overflowing.
  constexpr double kLongest = 1e9;
  return std::llround(std::min(seconds, kLongest) * kTicksPerSecond);
}

void FrameClock::BeginFrame(std::int64_t frame_ticks) {
  frame_ticks_ = std::clamp<std::int64_t>(frame_ticks, 0, kMaxFrameTicks);
  scaled_frame_ticks_ = std::llround(static_cast<double>(frame_ticks_) * time_scale_);
  unscaled_ticks_ += frame_ticks_;
  // The sum cannot overflow before it is capped: at most 4.6e18 + 1.2e18, against a range of
  // 9.2e18.
  scaled_ticks_ = std::min(scaled_ticks_ + scaled_frame_ticks_, kEndOfScaledTime);
  // Leftover ticks carry over. At scale 1, a 1/60 s frame adds 60,000 of the 72,000 a step costs:
  // the first frame runs none, the second runs one and keeps 48,000.
  accumulator_ = std::min(accumulator_ + scaled_frame_ticks_, kMaxFixedStepsPerFrame * kFixedStepTicks);
  ++frame_count_;
}

bool FrameClock::TakeFixedStep() {
  if (accumulator_ < kFixedStepTicks) return false;
  accumulator_ -= kFixedStepTicks;
  return true;
}

bool FrameClock::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f || scale > kMaxTimeScale) {
    Log::Warning("Time scale must be a value from 0 to 1e12; kept " + std::to_string(time_scale_));
    return false;
  }
  // False here means "nothing changed", the same answer as for a refused value.
  if (scale == time_scale_) return false;
  time_scale_ = scale;
  return true;
}

float FrameClock::DeltaTime() const {
  const std::int64_t ticks = in_fixed_step_ ? kFixedStepTicks : scaled_frame_ticks_;
  return static_cast<float>(ToSeconds(ticks));
}

float Time::DeltaTime() { return World::Current().Clock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return World::Current().Clock().UnscaledDeltaTime(); }
float Time::TimeSinceStart() { return World::Current().Clock().Time(); }
float Time::UnscaledTime() { return World::Current().Clock().UnscaledTime(); }
float Time::TimeScale() { return World::Current().Clock().TimeScale(); }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int Time::FrameCount() { return World::Current().Clock().FrameCount(); }

}  // namespace engine
