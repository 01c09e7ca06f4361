/*
 * Checks how wave and Ogg Vorbis bytes become 16-bit samples, and which message comes back when
 * they are refused. The wave tests build input in memory with the helpers from WavBuilder.h and
 * pass it to ParseWav, which yields a sound or leaves a text in `problem`. The clip tests go one
 * level up, through AudioClip, which adds its problems to a vector. The Ogg tests start from a
 * real chime, whole or cut short, so the build has to define MOMSDAY_ASSET_DIR.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavBuilder.h"
#include "platform/core/FrameClock.h"

namespace engine::audio_test {
namespace {

// Returns the message ParseWav leaves for input it must refuse. Input that parses fails the test
// here but still returns, so a table of cases runs on to its end.
std::string Problem(const std::string& bytes) {
  std::string problem;
  EXPECT_FALSE(ParseWav(Bytes(bytes), problem).has_value());
  return problem;
}

TEST(ParseWav, RefusesBrokenHeadersAndSizesSayingWhatIsWrong) {
  // The numbers in the expected messages follow from the layout: 12 bytes of RIFF header, 24 for
  // the format chunk, then 8 plus the samples. So `good` has 12 + 24 + 8 + 8 = 52 bytes, and its
  // data chunk starts at byte 36.
  const std::string good = MonoWav({1, 2, 3, 4});
  const std::string fmt = Fmt({});
  const std::string data = Chunk("data", Samples16({1, 2}));
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // Fmt derives the fields a case leaves out, so changing `channels` or `rate` keeps the rest
  // consistent. The 12-bit case gives its own block align, because 1 * 12 / 8 would be cut to 1.
  const std::vector<Case> cases = {
      {"empty", "", "not a RIFF WAVE file"},
      {"another form", "RIFF" + U32(4) + "AVI ", "not a RIFF WAVE file"},
      {"cut short", good.substr(0, good.size() - 3), "truncated: the RIFF header announces 52 bytes, the file has 49"},
      {"bytes after the end", good + "junk", "bytes past the end: the RIFF header announces 52 bytes"},
      {"cut inside a chunk header", Riff(fmt + data + "dat"), "truncated inside a chunk header at byte 48"},
      {"absurd data size", Riff(fmt + Chunk("data", Samples16({1, 2}), 0xFFFFFFF0u)),
       "the \"data\" chunk at byte 36 announces 4294967280 bytes, but only 4 follow"},
      {"absurd fmt size", Riff(Chunk("fmt ", fmt.substr(8), 0x7FFFFFFF) + data), "\"fmt \" chunk at byte 12 announces"},
      {"short fmt", Riff(Chunk("fmt ", fmt.substr(8, 14)) + data), "has 14 bytes; at least 16 are needed"},
      {"no fmt", Riff(data), "the \"data\" chunk comes before the \"fmt \" chunk"},
      {"no fmt at all", Riff(Chunk("LIST", "info")), "no \"fmt \" chunk"},
      {"no data", Riff(fmt), "no \"data\" chunk"},
      {"two fmt", Riff(fmt + fmt + data), "two \"fmt \" chunks"},
      {"two data", Riff(fmt + data + data), "two \"data\" chunks"},
      {"three channels", Riff(Fmt({.channels = 3}) + data), "3 channels; only mono and stereo"},
      {"slow rate", Riff(Fmt({.rate = 4000}) + data), "sample rate 4000 Hz is outside 8000..96000 Hz"},
      {"fast rate", Riff(Fmt({.rate = 192000}) + data), "sample rate 192000 Hz"},
      {"12-bit", Riff(Fmt({.bits = 12, .block_align = 2}) + data), "12-bit PCM samples are not supported"},
      {"64-bit float", Riff(Fmt({.code = 3, .bits = 64}) + data), "64-bit float samples"},
      {"ADPCM", Riff(Fmt({.code = 2}) + data), "sample format 2 is not supported"},
      {"block align", Riff(Fmt({.block_align = 4}) + data), "block align 4 does not match 1 channels of 16 bits"},
      {"byte rate", Riff(Fmt({.byte_rate = 1}) + data), "byte rate 1 does not match"},
      {"part of a frame", Riff(Fmt({.channels = 2}) + Chunk("data", Samples16({1, 2, 3}))),
       "holds 6 bytes, not a whole number of 4-byte frames"},
      {"no samples", Riff(fmt + Chunk("data", "")), "no samples"},
      {"extensible without sub-format", Riff(Fmt({.code = 0xFFFE}) + data), "too short for its sub-format"},
  };
  for (const Case& c : cases) EXPECT_NE(Problem(c.bytes).find(c.says), std::string::npos) << c.name << ": " << Problem(c.bytes);
}

TEST(ParseWav, RefusesMoreSamplesThanTheLimit) {
  // One byte per sample at 8 bits, one sample over the limit. The count is odd, so Chunk appends a
  // pad byte, which the reported 33554433 must not include.
  const std::string samples(static_cast<std::size_t>(SoundLimits::kMaxSamples) + 1, '\x80');
  EXPECT_NE(Problem(Riff(Fmt({.bits = 8}) + Chunk("data", samples))).find("33554433 samples; at most 33554432"),
            std::string::npos);
}

TEST(ParseWav, ConvertsEverySampleFormatTo16Bits) {
  auto float_bits = [](float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
  };
  // The explicit length matters: the text holds zero bytes, and a plain C string would end at the
  // first of them.
  const std::string guid_tail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // A 40-byte body: the 16 common bytes, an extension size of 22, then the 22 bytes it counts (2 +
  // 4 + 2 + 14). The sample format itself is the U16(1) before the tail.
  const std::string extensible = Chunk("fmt ", U16(0xFFFE) + U16(1) + U32(8000) + U32(16000) + U16(2) + U16(16) +
                                                   U16(22) + U16(16) + U32(0) + U16(1) + guid_tail);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::int16_t> samples;
  };
  // 8-bit samples are centred on 128 and scaled by 256: 0xFF gives (255 - 128) * 256 = 32512.
  // Wider integers keep their top 16 bits. Floats are clamped to -1..1 and scaled by 32767: 0.5
  // gives 16383.5, rounded to 16384, and -2 gives -32767, not -32768.
  const std::vector<Case> cases = {
      {"8-bit unsigned", Riff(Fmt({.bits = 8}) + Chunk("data", std::string("\x00\x80\xFF", 3))), {-32768, 0, 32512}},
      {"16-bit", MonoWav({-32768, 5, 32767}), {-32768, 5, 32767}},
      {"24-bit", Riff(Fmt({.bits = 24}) + Chunk("data", std::string("\x56\x34\x12\x00\x00\x80", 6))), {0x1234, -32768}},
      {"32-bit", Riff(Fmt({.bits = 32}) + Chunk("data", U32(0x12345678) + U32(0xFFFF0000))), {0x1234, -1}},
      {"float, clamped, NaN silent",
       Riff(Fmt({.code = 3, .bits = 32}) + Chunk("data", float_bits(0.5f) + float_bits(-2.0f) + float_bits(std::numeric_limits<float>::quiet_NaN()))),
       {16384, -32767, 0}},
      {"extensible PCM", Riff(extensible + Chunk("data", Samples16({7, -7}))), {7, -7}},
      // An odd chunk is padded to an even size before the next one.
      {"after an odd chunk", Riff(Fmt({}) + Chunk("LIST", "abc") + Chunk("data", Samples16({9}))), {9}},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<DecodedSound> sound = ParseWav(Bytes(c.bytes), problem);
    ASSERT_TRUE(sound) << c.name << ": " << problem;
    EXPECT_EQ(sound->samples, c.samples) << c.name;
  }
}

TEST(AudioClip, KnowsItsLengthInFramesSecondsAndTicks) {
  std::string stereo = Riff(Fmt({.channels = 2, .rate = 22050}) + Chunk("data", Samples16(std::vector<std::int16_t>(22050))));
  std::vector<std::string> problems;
  const auto clip = AudioClip::FromBytes("Pair", Bytes(stereo), "sounds/Pair.wav", problems);
  // The streamed text is evaluated only when the assertion fails, so front() is not called on the
  // empty vector of a good clip.
  ASSERT_TRUE(clip) << problems.front();
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->FrameCount(), 11025);
  EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);
  EXPECT_EQ(clip->LengthTicks(), FrameClock::kTicksPerSecond / 2);
  // A length that is no whole number of ticks rounds up: the clip has ended only after it.
  const auto odd = AudioClip::FromBytes("Odd", Bytes(MonoWav({1, 2, 3}, 44100)), "sounds/Odd.wav", problems);
  EXPECT_EQ(odd->LengthTicks(), 245);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DecodeOgg, DecodesTheShippedChime) {
  std::vector<std::string> problems;
  const auto clip = AudioClip::ReadAsset(std::filesystem::path(MOMSDAY_ASSET_DIR) / "sounds/Chime.ogg",
                                         "sounds/Chime.ogg", problems);
  ASSERT_TRUE(clip) << problems.front();
  EXPECT_EQ(clip->Name(), "Chime");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_EQ(clip->FrameCount(), 11025);
  int loudest = 0;
  for (std::int16_t s : clip->Samples()) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_GT(loudest, 8000) << "the chime is a tone at about half scale, not silence";
}

TEST(DecodeOgg, RefusesCutAndForeignFiles) {
  const std::string chime = ReadFile(std::filesystem::path(MOMSDAY_ASSET_DIR) / "sounds/Chime.ogg");
  // ReadFile returns an empty string for a file it cannot open. Below 300 bytes, size() - 300 in
  // the table would wrap round and leave the chime uncut.
  ASSERT_GT(chime.size(), 1000u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // Wave bytes are refused under an .ogg path, although such bytes load under a .wav path above:
  // the content does not choose the decoder.
  const std::vector<Case> cases = {
      {"empty", "", "not an Ogg Vorbis file"},
      {"a wave file", MonoWav({1, 2, 3}), "not an Ogg Vorbis file"},
      {"cut in its headers", chime.substr(0, 200), "truncated"},
      {"cut in its sound", chime.substr(0, chime.size() - 300), "truncated"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    EXPECT_FALSE(AudioClip::FromBytes("Chime", Bytes(c.bytes), "sounds/Chime.ogg", problems)) << c.name;
    ASSERT_EQ(problems.size(), 1u) << c.name;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(problems[0].rfind("sounds/Chime.ogg: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << c.name << ": " << problems[0];
  }
}

}  // namespace
}  // namespace engine::audio_test
