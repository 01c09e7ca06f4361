/*
 * Keeps a fade as four values (starting cover, target, start tick, duration) and works out the
 * present cover from the world's scaled clock whenever it is asked. No per-frame update is needed,
 * so Cover, Fading and OverlayColor agree within a frame, and a finished fade simply keeps
 * returning its target.
 */
#include "platform/fade/ScreenFade.h"

#include <cmath>

#include "platform/core/EventStream.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Values.h"
#include "platform/core/World.h"

namespace engine {

ScreenFade& ScreenFade::Instance() {
  World& world = World::Current();
  if (auto* fade = world.FindObjectOfType<ScreenFade>()) return *fade;
  GameObject* object = world.CreateObject("ScreenFade");
  world.DontDestroyOnLoad(object);
  return *object->AddComponent<ScreenFade>();
}

void ScreenFade::FadeOut(float seconds) { Begin("out", 1, seconds); }

void ScreenFade::FadeIn(float seconds) { Begin("in", 0, seconds); }

void ScreenFade::Begin(const char* direction, float target, float seconds) {
  if (EventStream::HasListeners()) {
    EventStream::Emit("fade", {{"direction", direction}, {"seconds", ShortestFloat(seconds)}});
  }
  if (!std::isfinite(seconds)) {
    Log::Warning("ScreenFade: a fade of " + std::to_string(seconds) + " seconds is done at once");
    seconds = 0;
  }
  // The present cover has to be read before the fields below change, as Cover() computes from
  // them. A FadeIn called halfway through a FadeOut thus starts from 0.5 instead of jumping to 1.
  from_ = Cover();
  to_ = target;
  start_ticks_ = Now();
  duration_ticks_ = seconds > 0 ? FrameClock::ToTicks(seconds) : 0;
}

std::int64_t ScreenFade::Now() const { return GetWorld().Clock().ScaledTicks(); }

float ScreenFade::Cover() const {
  const std::int64_t elapsed = Now() - start_ticks_;
  // Also keeps a zero duration away from the division below.
  if (elapsed >= duration_ticks_) return to_;
  const double t = static_cast<double>(elapsed) / static_cast<double>(duration_ticks_);
  return static_cast<float>(from_ + (to_ - from_) * t);
}

bool ScreenFade::Fading() const { return Now() - start_ticks_ < duration_ticks_; }

Color ScreenFade::OverlayColor() const {
  Color overlay = color;
  overlay.a *= Cover();
  return overlay;
}

}  // namespace engine
