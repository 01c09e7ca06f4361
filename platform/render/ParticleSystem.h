#pragma once
// A burst of particles: Play throws `count` particles out from the object's position in
// random directions at `speed`, each living `lifetime` seconds of scaled time; Stop
// takes them away at once. The desktop host draws the burst from this description and
// Age(); the headless host draws nothing. Play on a playing system starts it over.
// Each call is a "particles" event (action "play" or "stop", system).

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace engine {

struct ParticleBurst {
  static constexpr const char* kTypeName = "ParticleBurst";
  static void Describe(ClassBuilder<ParticleBurst>& c) {
    c.Field("count", &ParticleBurst::count)
        .NonNegative()
        .Check([](const int& n) { return n <= kMaxCount ? "" : "must be at most " + std::to_string(kMaxCount); })
        .Doc("particles thrown out by one play");
    c.Field("color", &ParticleBurst::color);
    c.Field("speed", &ParticleBurst::speed).NonNegative().Doc("metres per second");
    c.Field("lifetime", &ParticleBurst::lifetime).Positive().Doc("seconds of scaled time");
    c.Field("size", &ParticleBurst::size).Positive().Doc("metres across");
  }

  // Far more than a burst needs; the desktop host draws every particle every frame.
  static constexpr int kMaxCount = 10000;

  int count = 30;
  Color color = Color::White();
  float speed = 2;
  float lifetime = 1;
  float size = 0.1f;
};

class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  static void Describe(ClassBuilder<ParticleSystem>& c) {
    c.Field("burst", &ParticleSystem::burst);
    c.Field("playOnAwake", &ParticleSystem::playOnAwake).Doc("plays whenever the system is enabled");
    c.Method("Play", &ParticleSystem::Play);
    c.Method("Stop", &ParticleSystem::Stop);
  }

  ParticleBurst burst;
  bool playOnAwake = true;

  void Play();
  void Stop();
  // From Play until the particles' lifetime has passed or Stop.
  bool IsPlaying() const;
  // Seconds of scaled time since the burst began; 0 when not playing.
  float Age() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(const char* action) const;
  std::int64_t Elapsed() const;

  bool playing_ = false;
  std::int64_t start_ticks_ = 0;
  std::int64_t lifetime_ticks_ = 0;
};

}  // namespace engine
