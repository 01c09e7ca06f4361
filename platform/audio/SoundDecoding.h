#pragma once
// Turning sound files held in memory into 16-bit samples: RIFF WAVE, read by our own
// code, and Ogg Vorbis, decoded by stb_vorbis. Both refuse what the mixer cannot play
// and anything that would take unbounded memory, with a problem text that says what is
// wrong and where; callers put the file's name in front of it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
  int channels = 0;
  int sample_rate = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

struct SoundLimits {
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 96000;
  static constexpr int kMaxChannels = 2;
  // Interleaved samples: 64 MiB, about six minutes of 44.1 kHz stereo.
  static constexpr std::int64_t kMaxSamples = std::int64_t{32} << 20;
};

std::optional<DecodedSound> ParseWav(std::span<const std::uint8_t> bytes, std::string& problem);
std::optional<DecodedSound> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& problem);

}  // namespace engine
