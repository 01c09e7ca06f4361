/*
 * Decodes a whole Ogg Vorbis file from memory into interleaved 16-bit samples through stb_vorbis.
 * Channel count and sample rate are checked first, then the length, so the sample buffer is
 * allocated only once its size is known to be within the limit. Each failure sets the problem text
 * and returns nothing, and the owning pointer closes the decoder on every path. A sound comes back
 * only when all the frames the stream announces were decoded.
 */
#include <algorithm>
#include <limits>
#include <memory>

#include "platform/audio/SoundDecoding.h"

// The implementation comes from Debian's libstb; this side only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

std::string DescribeError(int error) {
  switch (error) {
    case VORBIS_unexpected_eof: return "truncated";
    case VORBIS_outofmem: return "too large to decode";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page: return "not an Ogg Vorbis file";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream: return "damaged or truncated: its Vorbis headers do not read";
    case VORBIS_feature_not_supported: return "uses a Vorbis feature the decoder lacks (floor 0)";
    case VORBIS_too_many_channels: return "too many channels";
    default: return "damaged (Vorbis decoder error " + std::to_string(error) + ")";
  }
}

struct Closer {
  void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};

}  // namespace

std::optional<DecodedSound> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& problem) {
  // The decoder takes the length as an int, so a larger input could not be passed on whole.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    problem = "not an Ogg Vorbis file";
    return std::nullopt;
  }
  int error = 0;
  const std::unique_ptr<stb_vorbis, Closer> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
  if (!vorbis) {
    problem = DescribeError(error);
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels < 1 || info.channels > SoundLimits::kMaxChannels) {
    problem = std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return std::nullopt;
  }
  if (info.sample_rate < SoundLimits::kMinSampleRate || info.sample_rate > SoundLimits::kMaxSampleRate) {
    problem = "the sample rate " + std::to_string(info.sample_rate) + " Hz is outside " +
              std::to_string(SoundLimits::kMinSampleRate) + ".." + std::to_string(SoundLimits::kMaxSampleRate) + " Hz";
    return std::nullopt;
  }
  // The length comes from the last page; a file cut short has lost it or decodes fewer frames.
  const std::int64_t frames = stb_vorbis_stream_length_in_samples(vorbis.get());
  // The limit counts samples over all channels: 1000 stereo frames are 2000 samples.
  const std::int64_t count = frames * info.channels;
  if (count > SoundLimits::kMaxSamples) {
    problem = std::to_string(count) + " samples; at most " + std::to_string(SoundLimits::kMaxSamples) + " are allowed";
    return std::nullopt;
  }
  if (frames == 0) {
    // A length of 0 has two causes, and the decoder's error tells a lost last page from a stream
    // without samples.
    problem = stb_vorbis_get_error(vorbis.get()) == VORBIS_cant_find_last_page ? "truncated" : "no samples";
    return std::nullopt;
  }

  DecodedSound sound{info.channels, static_cast<int>(info.sample_rate), {}};
  sound.samples.resize(static_cast<std::size_t>(count));
  std::int64_t decoded = 0;
  while (decoded < frames) {
    // The decoder takes its room in samples but returns frames per channel, so decoded counts
    // frames and the write offset multiplies it by the channels.
    const std::int64_t room = (frames - decoded) * info.channels;
    const int got = stb_vorbis_get_samples_short_interleaved(
        vorbis.get(), info.channels, sound.samples.data() + decoded * info.channels,
        static_cast<int>(std::min<std::int64_t>(room, std::int64_t{1} << 20)));
    // Nothing more can be decoded; without this exit a file cut short would keep the loop running
    // forever.
    if (got == 0) break;
    decoded += got;
  }
  if (decoded < frames) {
    problem = "truncated: " + std::to_string(decoded) + " of " + std::to_string(frames) + " frames decode";
    return std::nullopt;
  }
  return sound;
}

}  // namespace engine
