/*
 * Tracks when a burst started and how long it lasts, without simulating any particle. Play records
 * the start tick and the lifetime, and IsPlaying and Age work out the rest from the clock when
 * asked, so no update per frame is needed.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/EventStream.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void ParticleSystem::Emit(const char* action) const {
  EventStream::Emit("particles", {{"action", action}, {"system", Owner().Path()}});
}

std::int64_t ParticleSystem::Elapsed() const { return GetWorld().Clock().ScaledTicks() - start_ticks_; }

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("ParticleSystem.Play on " + Owner().Path() + ": the system is disabled");
    return;
  }
  Emit("play");
  playing_ = true;
  start_ticks_ = GetWorld().Clock().ScaledTicks();
  // A lifetime of zero or less, NaN or infinity becomes 0 ticks, so IsPlaying is false at once.
  // Later changes to burst.lifetime wait for the next Play.
  lifetime_ticks_ = std::isfinite(burst.lifetime) && burst.lifetime > 0 ? FrameClock::ToTicks(burst.lifetime) : 0;
}

void ParticleSystem::Stop() {
  Emit("stop");
  playing_ = false;
}

// playing_ stays true after the burst runs out; the comparison with the clock ends it.
bool ParticleSystem::IsPlaying() const { return playing_ && Elapsed() < lifetime_ticks_; }

float ParticleSystem::Age() const { return IsPlaying() ? static_cast<float>(FrameClock::ToSeconds(Elapsed())) : 0.0f; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { playing_ = false; }

}  // namespace engine
