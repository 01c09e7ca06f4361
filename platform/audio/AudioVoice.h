#pragma once
// One clip sounding on a source, placed on the mixer's audio clock: its first sample
// plays at audio time `start` (later than the call that started it when delayed).

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

namespace engine {

struct AudioVoice {
  std::shared_ptr<const AudioClip> clip;
  std::int64_t start = 0;  // audio ticks
  float gain = 1;          // the one-shot's volume scale; 1 for the source's own clip

  // Ticks into the clip at audio time `now`: negative while a delay runs, past the
  // clip's length once it has ended (a looping voice wraps instead).
  std::int64_t Position(std::int64_t now, bool loop) const;
  bool Ended(std::int64_t now, bool loop) const;
  // Moves `start` on by whole cycles, so that a loop switched off later ends the cycle it is in.
  void Rebase(std::int64_t now, bool loop);
  // Adds what sounds during audio time [from, to) into `mix`, whose stereo frames are
  // spread evenly over that stretch, at `volume`.
  void MixInto(std::span<float> mix, std::int64_t from, std::int64_t to, bool loop, float volume) const;
};

}  // namespace engine
