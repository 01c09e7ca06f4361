#pragma once
// The world's clocks, counted in integer ticks so that which frames run a physics step
// is exact and the same on every run. Scaled time = frame time × time scale.

#include <cstdint>

namespace engine {

class FrameClock {
 public:
  // Divisible by the usual frame rates (30, 50, 60, 90, 120, 144) and by the 0.02 s step.
  static constexpr std::int64_t kTicksPerSecond = 3'600'000;
  static constexpr std::int64_t kFixedStepTicks = kTicksPerSecond / 50;
  static constexpr std::int64_t kMaxFrameTicks = kTicksPerSecond / 3;
  // A frame catches up at most one second of physics; what it owes beyond is dropped, so a
  // huge time scale or a stall costs a bounded frame rather than a hang.
  static constexpr int kMaxFixedStepsPerFrame = 50;
  // The largest scale whose longest frame still fits the tick count with room to spare.
  static constexpr float kMaxTimeScale = 1e12f;

  static std::int64_t ToTicks(double seconds);
  static double ToSeconds(std::int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

  // Advances every clock by one frame of `frame_ticks` (capped at the maximum frame time).
  void BeginFrame(std::int64_t frame_ticks);
  // Takes one physics step off the accumulator when it holds one.
  bool TakeFixedStep();
  // Whether the accumulator holds a step: once the frame has begun, whether it runs one.
  bool FixedStepDue() const { return accumulator_ >= kFixedStepTicks; }
  void SetInFixedStep(bool in_step) { in_fixed_step_ = in_step; }

  float TimeScale() const { return time_scale_; }
  // Negative, non-finite and scales above kMaxTimeScale are refused; returns whether the
  // scale changed.
  bool SetTimeScale(float scale);

  std::int64_t ScaledTicks() const { return scaled_ticks_; }
  std::int64_t UnscaledTicks() const { return unscaled_ticks_; }
  std::int64_t FrameTicks() const { return frame_ticks_; }
  std::int64_t FrameStartUnscaledTicks() const { return unscaled_ticks_ - frame_ticks_; }
  int FrameCount() const { return frame_count_; }

  // The delta time code sees: the fixed step inside a physics step, else the scaled frame time.
  float DeltaTime() const;
  float UnscaledDeltaTime() const { return static_cast<float>(ToSeconds(frame_ticks_)); }
  float Time() const { return static_cast<float>(ToSeconds(scaled_ticks_)); }
  float UnscaledTime() const { return static_cast<float>(ToSeconds(unscaled_ticks_)); }

 private:
  float time_scale_ = 1.0f;
  std::int64_t frame_ticks_ = 0;
  std::int64_t scaled_frame_ticks_ = 0;
  std::int64_t unscaled_ticks_ = 0;
  std::int64_t scaled_ticks_ = 0;
  std::int64_t accumulator_ = 0;
  int frame_count_ = 0;
  bool in_fixed_step_ = false;
};

// What game code reads of the current world's clocks.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return static_cast<float>(FrameClock::ToSeconds(FrameClock::kFixedStepTicks)); }
  static float TimeSinceStart();  // scaled
  static float UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int FrameCount();
  static float MaximumDeltaTime() { return static_cast<float>(FrameClock::ToSeconds(FrameClock::kMaxFrameTicks)); }
};

}  // namespace engine
