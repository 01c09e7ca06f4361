#pragma once
// A component that plays sounds: its own clip (Play, PlayDelayed, Stop; looping or
// not) and any number of one-shots on top (PlayOneShot), all at its volume. Playback
// runs on the world's audio clock (AudioMixer): unscaled time, held by the listener's
// pause. A source that is disabled, or whose object is deactivated, falls silent and
// refuses to play; with playOnAwake it plays its clip each time it is enabled.
// Every accepted call is an "audio" event (action, source, clip).

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"

namespace engine {

class AudioMixer;

class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  static void Describe(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip).Doc("the sound Play starts, by name (sounds/NAME.wav or .ogg)");
    c.Field("volume", &AudioSource::volume)
        .Check([](const float& v) { return v >= 0 && v <= 1 ? "" : "must be within 0..1"; })
        .Doc("0..1; code that sets a value outside gets the nearest end");
    c.Field("loop", &AudioSource::loop).Doc("the clip starts again from its beginning when it ends");
    c.Field("playOnAwake", &AudioSource::playOnAwake).Doc("plays the clip whenever the source is enabled");
    c.Method("Play", &AudioSource::Play);
    c.Method("PlayDelayed", &AudioSource::PlayDelayed);
    c.Method("Stop", &AudioSource::Stop);
  }

  AssetRef<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;

  // Starts the clip from its beginning; without a clip nothing sounds.
  void Play();
  // The same after `seconds` of audio time (0 for less, or for a value that is not a
  // number); the source counts as playing while it waits.
  void PlayDelayed(float seconds);
  // Plays `sound` once over whatever plays, at volume × `volume_scale`; leaves `clip`,
  // the playing state and a running one-shot alone.
  void PlayOneShot(const AssetRef<AudioClip>& sound, float volume_scale = 1);
  // Ends the clip and every one-shot of this source.
  void Stop();

  // Whether the clip is playing (or waiting on its delay); one-shots do not count.
  bool IsPlaying() const;
  // Seconds into the clip; 0 while it waits or when it does not play.
  float PlaybackSeconds() const;
  std::size_t SoundingOneShots() const;

  void OnEnable() override;
  void OnDisable() override;

  // Used by the mixer: drops what has ended by audio time `now`; false once silent.
  bool Refresh(std::int64_t now);
  void MixInto(std::span<float> mix, std::int64_t from, std::int64_t to) const;

 private:
  bool Accepts(const char* call) const;
  void Begin(std::int64_t delay_ticks);
  void Emit(const char* action, const AssetRef<AudioClip>& sound, float delay = -1) const;
  AudioMixer& Mixer() const;
  float Volume() const;

  bool playing_ = false;
  AudioVoice voice_;
  std::vector<AudioVoice> one_shots_;
};

}  // namespace engine
