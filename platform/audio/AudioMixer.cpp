/*
 * Derives the audio clock from the world's unscaled ticks and once a frame mixes the newly covered
 * stretch into the output. SetOutput, SetPaused, Now and RunPhase all start with Sync, so they
 * work on current time. RunPhase mixes before it drops finished sources, so the last stretch of a
 * clip is still heard.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace engine {

AudioMixer::AudioMixer(World& world) : world_(world), synced_at_(world.Clock().UnscaledTicks()) {
  world_.AddSystem(FramePhase::Input, this);
}

AudioMixer::~AudioMixer() { world_.RemoveSystem(this); }

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
  Sync();
  output_ = std::move(output);
  mixed_to_ = audio_ticks_;
  written_ = output_ ? audio_ticks_ * output_->SampleRate() / FrameClock::kTicksPerSecond : 0;
}

void AudioMixer::SetPaused(bool paused) {
  // Time up to this moment must be counted under the old flag before it changes.
  Sync();
  paused_ = paused;
}

void AudioMixer::Sync() {
  const std::int64_t now = world_.Clock().UnscaledTicks();
  if (!paused_) audio_ticks_ += now - synced_at_;
  synced_at_ = now;
}

std::int64_t AudioMixer::Now() {
  Sync();
  return audio_ticks_;
}

void AudioMixer::Track(AudioSource& source) {
  const Handle handle = source.GetHandle();
  // A source listed twice would be mixed twice.
  const bool tracked = std::any_of(sources_.begin(), sources_.end(), [&](const Ref<AudioSource>& each) {
    return each.GetHandle() == handle;
  });
  if (!tracked) sources_.emplace_back(&source);
}

void AudioMixer::RunPhase(FramePhase, World&) {
  Sync();
  if (output_ && audio_ticks_ > mixed_to_) Mix(mixed_to_, audio_ticks_);
  mixed_to_ = audio_ticks_;
  std::erase_if(sources_, [&](const Ref<AudioSource>& each) {
    AudioSource* source = each.Get();
    return source == nullptr || !source->Refresh(audio_ticks_);
  });
}

void AudioMixer::Mix(std::int64_t from, std::int64_t to) {
  const std::int64_t rate = output_->SampleRate();
  // Counting from the clock's zero keeps rounding from adding up: totals of 735.5 and 1471 frames
  // give writes of 735 and 736.
  const std::int64_t due = to * rate / FrameClock::kTicksPerSecond - written_;
  if (due <= 0) return;
  mix_.assign(static_cast<std::size_t>(due * 2), 0.0f);
  for (const Ref<AudioSource>& each : sources_) {
    if (const AudioSource* source = each.Get()) source->MixInto(mix_, from, to);
  }
  for (float& sample : mix_) sample = std::clamp(sample, -1.0f, 1.0f);
  output_->Write(mix_);
  written_ += due;
}

}  // namespace engine
