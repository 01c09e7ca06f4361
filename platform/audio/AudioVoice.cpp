/*
 * Maps audio time to a place in one clip and adds the resampled sound to a mix. Positions stay in
 * whole ticks until the interpolation, so long playback loses no precision. The loop flag comes
 * with each call, so its current value decides whether a position wraps or the voice has ended.
 */
#include "platform/audio/AudioVoice.h"

#include "platform/core/FrameClock.h"

namespace engine {

std::int64_t AudioVoice::Position(std::int64_t now, bool loop) const {
  const std::int64_t position = now - start;
  const std::int64_t length = clip->LengthTicks();
  return loop && position >= length && length > 0 ? position % length : position;
}

bool AudioVoice::Ended(std::int64_t now, bool loop) const {
  const std::int64_t length = clip->LengthTicks();
  return length <= 0 || (!loop && now - start >= length);
}

void AudioVoice::Rebase(std::int64_t now, bool loop) {
  const std::int64_t length = clip->LengthTicks();
  // With length 100 and start 0, a now of 250 moves start to 200, and the position stays 50.
  if (loop && length > 0 && now - start >= length) start += (now - start) / length * length;
}

void AudioVoice::MixInto(std::span<float> mix, std::int64_t from, std::int64_t to, bool loop, float volume) const {
  const std::int64_t frames = static_cast<std::int64_t>(mix.size() / 2);
  const std::int64_t length = clip->LengthTicks();
  if (frames == 0 || length <= 0) return;
  const std::span<const std::int16_t> samples = clip->Samples();
  const std::int64_t clip_frames = clip->FrameCount();
  const int channels = clip->Channels();
  const std::int64_t rate = clip->SampleRate();
  const float scale = volume * gain / 32768.0f;
  for (std::int64_t k = 0; k < frames; ++k) {
    // With from 0, to 1000 and 10 frames, k = 3 falls on tick 300 before start is taken off.
    std::int64_t position = from + (to - from) * k / frames - start;
    if (position < 0) continue;
    if (position >= length) {
      if (!loop) break;
      position %= length;
    }
    // Linear interpolation between the two clip frames around this moment.
    const std::int64_t scaled = position * rate;
    const std::int64_t index = scaled / FrameClock::kTicksPerSecond;
    // The length in ticks is rounded up, so its last ticks can point just past the final frame.
    if (index >= clip_frames) continue;
    const float fraction = static_cast<float>(scaled % FrameClock::kTicksPerSecond) / FrameClock::kTicksPerSecond;
    // A loop blends its last frame into its first; otherwise the last frame is held.
    const std::int64_t next = index + 1 < clip_frames ? index + 1 : (loop ? 0 : index);
    for (int side = 0; side < 2; ++side) {
      const int channel = channels == 1 ? 0 : side;
      const float a = samples[static_cast<std::size_t>(index * channels + channel)];
      const float b = samples[static_cast<std::size_t>(next * channels + channel)];
      mix[static_cast<std::size_t>(k * 2 + side)] += (a + (b - a) * fraction) * scale;
    }
  }
}

}  // namespace engine
