#pragma once
// The sound of one world. It keeps the audio clock, which follows the world's unscaled
// time, ignores the time scale and stands still while the listener is paused; every
// voice is placed on it, so a clip has ended once its length of audio time has passed.
// Once a frame (input phase) it mixes the stretch of audio time the frame covers into
// the output, when there is one, and lets go of sources that have fallen silent.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace engine {

class AudioSource;

class AudioMixer final : public FrameSystem {
 public:
  explicit AudioMixer(World& world);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  static AudioMixer& Of(World& world) { return world.Service<AudioMixer>(); }

  // Null takes the output away; mixing then stops and only the clock goes on.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput* Output() const { return output_.get(); }

  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // Audio ticks up to the start of the current frame.
  std::int64_t Now();
  // A source with something to play; the mixer mixes it until it falls silent.
  void Track(AudioSource& source);
  std::size_t TrackedSources() const { return sources_.size(); }

  void RunPhase(FramePhase phase, World& world) override;

 private:
  void Sync();
  void Mix(std::int64_t from, std::int64_t to);

  World& world_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sources_;  // in the order they started
  std::vector<float> mix_;
  std::int64_t audio_ticks_ = 0;
  std::int64_t synced_at_ = 0;  // the world's unscaled ticks the audio clock was brought to
  std::int64_t mixed_to_ = 0;   // audio ticks handed to the output
  std::int64_t written_ = 0;    // frames handed to the output
  bool paused_ = false;
};

}  // namespace engine
