/*
 * Reads a RIFF WAVE file from memory and converts its samples to 16 bits. ParseWav checks the
 * announced file size, then walks the chunks to the end, passing the "fmt " chunk to ReadFormat
 * and only noting where the "data" chunk lies; conversion waits until all checks have passed. Each
 * chunk size is compared with the bytes left before the body is read, and the helpers that take
 * raw pointers rely on that. The first failed check sets the problem text and ends the parse.
 */
#include <cmath>
#include <cstring>

#include "platform/audio/SoundDecoding.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail every WAVE_FORMAT_EXTENSIBLE sub-format GUID shares after its 16-bit format code.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built byte by byte, so the result does not depend on the host's byte order: 0x44 0xAC reads as
// 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  // The casts come before the shifts because a top byte of 0x80 or more, shifted as an int, would
  // reach the sign bit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Format {
  std::uint16_t code = 0;  // PCM or float, after unwrapping the extensible form
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  int block_align = 0;
};

// The caller must have made sure that size bytes can be read at chunk; here size is only tested
// against the fields needed.
std::optional<Format> ReadFormat(const std::uint8_t* chunk, std::uint32_t size, std::string& problem) {
  if (size < 16) {
    problem = "the \"fmt \" chunk has " + std::to_string(size) + " bytes; at least 16 are needed";
    return std::nullopt;
  }
  Format format;
  format.code = U16(chunk);
  format.channels = U16(chunk + 2);
  const std::uint32_t rate = U32(chunk + 4);
  const std::uint32_t byte_rate = U32(chunk + 8);
  format.block_align = U16(chunk + 12);
  format.bits = U16(chunk + 14);
  if (format.code == kFormatExtensible) {
    // The 40 bytes are 16 common ones, a 2-byte extension length and 22 bytes of extension.
    if (size < 40 || U16(chunk + 16) < 22) {
      problem = "the extensible \"fmt \" chunk is too short for its sub-format";
      return std::nullopt;
    }
    if (std::memcmp(chunk + 26, kGuidTail, sizeof kGuidTail) != 0) {
      problem = "the extensible \"fmt \" chunk names an unknown sub-format";
      return std::nullopt;
    }
    // The sub-format's own code replaces the wrapper's, so the checks below treat both forms
    // alike.
    format.code = U16(chunk + 24);
  }
  if (format.code != kFormatPcm && format.code != kFormatFloat) {
    problem = "sample format " + std::to_string(format.code) + " is not supported (only PCM and 32-bit float)";
    return std::nullopt;
  }
  if (format.channels < 1 || format.channels > SoundLimits::kMaxChannels) {
    problem = std::to_string(format.channels) + " channels; only mono and stereo are supported";
    return std::nullopt;
  }
  if (rate < SoundLimits::kMinSampleRate || rate > SoundLimits::kMaxSampleRate) {
    problem = "the sample rate " + std::to_string(rate) + " Hz is outside " +
              std::to_string(SoundLimits::kMinSampleRate) + ".." + std::to_string(SoundLimits::kMaxSampleRate) + " Hz";
    return std::nullopt;
  }
  format.sample_rate = static_cast<int>(rate);
  const bool pcm_bits = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
  if ((format.code == kFormatPcm && !pcm_bits) || (format.code == kFormatFloat && format.bits != 32)) {
    problem = std::to_string(format.bits) + "-bit " + (format.code == kFormatPcm ? "PCM" : "float") +
              " samples are not supported";
    return std::nullopt;
  }
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. ParseWav depends on this match: it tests the
  // data size with block_align but steps through the samples by bits.
  if (format.block_align != format.channels * format.bits / 8) {
    problem = "the block align " + std::to_string(format.block_align) + " does not match " +
              std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
    return std::nullopt;
  }
  // At 44100 Hz with 4-byte frames this must be 176400; the limits already checked keep the
  // product far below 32 bits.
  if (byte_rate != rate * static_cast<std::uint32_t>(format.block_align)) {
    problem = "the byte rate " + std::to_string(byte_rate) + " does not match " + std::to_string(rate) + " Hz x " +
              std::to_string(format.block_align) + " bytes";
    return std::nullopt;
  }
  return format;
}

std::int16_t Convert(const Format& format, const std::uint8_t* p) {
  switch (format.bits) {
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes 32512.
    case 8: return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16: return static_cast<std::int16_t>(U16(p));
    // Skipping the lowest byte keeps the upper 16 bits, sign included.
    case 24: return static_cast<std::int16_t>(U16(p + 1));
    default: break;
  }
  // 32-bit PCM keeps its upper two bytes; only float samples go on from here.
  if (format.code == kFormatPcm) return static_cast<std::int16_t>(U16(p + 2));
  float value = 0;
  const std::uint32_t bits = U32(p);
  std::memcpy(&value, &bits, sizeof value);
  // Without this test fmin would turn NaN into 1, a sample at full scale.
  if (!std::isfinite(value)) return 0;
  // Scaling by 32767 keeps both ends in range: 1.0 becomes 32767, where 32768 would not fit.
  return static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, value)) * 32767.0f));
}

std::string ChunkName(const std::uint8_t* id) {
  std::string name;
  // Bytes that do not print become '?', so a damaged id cannot garble the message.
  for (int i = 0; i < 4; ++i) name += (id[i] >= 0x20 && id[i] < 0x7F) ? static_cast<char>(id[i]) : '?';
  return "\"" + name + "\"";
}

}  // namespace

std::optional<DecodedSound> ParseWav(std::span<const std::uint8_t> bytes, std::string& problem) {
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    problem = "not a RIFF WAVE file";
    return std::nullopt;
  }
  // The announced size leaves out the first 8 bytes of the file; adding them in 64 bits cannot
  // wrap.
  const std::uint64_t announced = std::uint64_t{U32(bytes.data() + 4)} + 8;
  if (announced != size) {
    problem = (announced > size ? "truncated: the RIFF header announces " : "bytes past the end: the RIFF header announces ") +
              std::to_string(announced) + " bytes, the file has " + std::to_string(size);
    return std::nullopt;
  }

  std::optional<Format> format;
  const std::uint8_t* data = nullptr;
  std::uint32_t data_size = 0;
  std::size_t at = 12;
  while (at < size) {
    if (size - at < 8) {
      problem = "truncated inside a chunk header at byte " + std::to_string(at);
      return std::nullopt;
    }
    const std::uint8_t* id = bytes.data() + at;
    const std::uint32_t chunk_size = U32(id + 4);
    // At least 8 bytes are left at this point, so the subtraction cannot go below zero.
    const std::size_t remaining = size - at - 8;
    if (chunk_size > remaining) {
      problem = "the " + ChunkName(id) + " chunk at byte " + std::to_string(at) + " announces " +
                std::to_string(chunk_size) + " bytes, but only " + std::to_string(remaining) + " follow";
      return std::nullopt;
    }
    const std::uint8_t* body = id + 8;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (format) {
        problem = "two \"fmt \" chunks";
        return std::nullopt;
      }
      format = ReadFormat(body, chunk_size, problem);
      if (!format) return std::nullopt;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (data != nullptr) {
        problem = "two \"data\" chunks";
        return std::nullopt;
      }
      if (!format) {
        problem = "the \"data\" chunk comes before the \"fmt \" chunk";
        return std::nullopt;
      }
      // The walk goes on after this, so a damaged chunk behind the samples still refuses the file.
      data = body;
      data_size = chunk_size;
    }
    // Chunks are padded to an even size; a writer may leave out the last pad byte.
    at += 8 + std::size_t{chunk_size} + (chunk_size % 2 != 0 && chunk_size < remaining ? 1 : 0);
  }
  if (!format) {
    problem = "no \"fmt \" chunk";
    return std::nullopt;
  }
  if (data == nullptr) {
    problem = "no \"data\" chunk";
    return std::nullopt;
  }
  // The divisor cannot be zero, since ReadFormat tied it to at least one channel of 8 bits.
  if (data_size % static_cast<std::uint32_t>(format->block_align) != 0) {
    problem = "the \"data\" chunk holds " + std::to_string(data_size) + " bytes, not a whole number of " +
              std::to_string(format->block_align) + "-byte frames";
    return std::nullopt;
  }
  const std::int64_t sample_bytes = format->bits / 8;
  const std::int64_t count = data_size / sample_bytes;
  // An empty chunk passes the whole-frame test above and is caught here.
  if (count == 0) {
    problem = "no samples";
    return std::nullopt;
  }
  if (count > SoundLimits::kMaxSamples) {
    problem = std::to_string(count) + " samples; at most " + std::to_string(SoundLimits::kMaxSamples) +
              " are allowed";
    return std::nullopt;
  }

  DecodedSound sound{format->channels, format->sample_rate, {}};
  sound.samples.resize(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) sound.samples[static_cast<std::size_t>(i)] = Convert(*format, data + i * sample_bytes);
  return sound;
}

}  // namespace engine
