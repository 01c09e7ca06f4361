/*
 * Turns play calls into voices on the mixer's audio clock. An accepted call is announced as an
 * event, then its voice gets a start tick and the source is tracked; the mixer then calls MixInto,
 * when there is output, and Refresh each frame until nothing sounds. The clip has a single voice,
 * which a new Play replaces, while one-shots gather in a list.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/EventStream.h"
#include "platform/core/Log.h"
#include "platform/core/Values.h"

namespace engine {

AudioMixer& AudioSource::Mixer() const { return AudioMixer::Of(GetWorld()); }

// NaN needs its own test because clamp would let it through.
float AudioSource::Volume() const { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

bool AudioSource::Accepts(const char* call) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource.") + call + " on " + Owner().Path() + ": the source is disabled");
  return false;
}

void AudioSource::Emit(const char* action, const AssetRef<AudioClip>& sound, float delay) const {
  EventFields fields = {{"action", action}, {"source", Owner().Path()}};
  fields["clip"] = sound ? EventFields(sound.Name()) : EventFields(nullptr);
  // The default of -1 marks calls that have no delay, and the field is left out.
  if (delay >= 0) fields["delay"] = ShortestFloat(delay);
  EventStream::Emit("audio", fields);
}

void AudioSource::Begin(std::int64_t delay_ticks) {
  // Without a clip, this also ends whatever the source was playing.
  playing_ = static_cast<bool>(clip);
  if (!playing_) return;
  // The voice holds its own reference, so setting another clip later leaves the running sound as
  // it is.
  voice_ = {clip.Shared(), Mixer().Now() + delay_ticks, 1.0f};
  Mixer().Track(*this);
}

void AudioSource::Play() {
  if (!Accepts("Play")) return;
  Emit("play", clip);
  Begin(0);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!Accepts("PlayDelayed")) return;
  const float delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  Emit("play-delayed", clip, delay);
  Begin(FrameClock::ToTicks(delay));
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& sound, float volume_scale) {
  if (!Accepts("PlayOneShot")) return;
  Emit("one-shot", sound);
  if (!sound) return;
  // There is no upper limit: a scale of 2 doubles the shot, and the mixer clamps only the final
  // sum.
  const float gain = std::isfinite(volume_scale) ? std::max(volume_scale, 0.0f) : 0.0f;
  one_shots_.push_back({sound.Shared(), Mixer().Now(), gain});
  Mixer().Track(*this);
}

// Works on a disabled source too; the mixer lets go of the source at its next Refresh.
void AudioSource::Stop() {
  Emit("stop", clip);
  playing_ = false;
  one_shots_.clear();
}

// Refresh clears playing_ only once a frame, so the clock is asked as well.
bool AudioSource::IsPlaying() const { return playing_ && !voice_.Ended(Mixer().Now(), loop); }

float AudioSource::PlaybackSeconds() const {
  if (!IsPlaying()) return 0;
  const std::int64_t position = voice_.Position(Mixer().Now(), loop);
  return position <= 0 ? 0.0f : static_cast<float>(FrameClock::ToSeconds(position));
}

std::size_t AudioSource::SoundingOneShots() const {
  const std::int64_t now = Mixer().Now();
  return static_cast<std::size_t>(
      std::count_if(one_shots_.begin(), one_shots_.end(), [&](const AudioVoice& v) { return !v.Ended(now, false); }));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  playing_ = false;
  one_shots_.clear();
}

bool AudioSource::Refresh(std::int64_t now) {
  if (playing_) {
    voice_.Rebase(now, loop);
    playing_ = !voice_.Ended(now, loop);
  }
  std::erase_if(one_shots_, [&](const AudioVoice& v) { return v.Ended(now, false); });
  return playing_ || !one_shots_.empty();
}

void AudioSource::MixInto(std::span<float> mix, std::int64_t from, std::int64_t to) const {
  const float level = Volume();
  if (playing_) voice_.MixInto(mix, from, to, loop, level);
  for (const AudioVoice& shot : one_shots_) shot.MixInto(mix, from, to, false, level);
}

}  // namespace engine
