/*
 * Turns the bytes of a sound file into a shared, immutable clip. ReadAsset loads the file and
 * passes it to FromBytes, which decodes it and builds the clip; a failure at either stage adds one
 * problem and returns null.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/AssetFile.h"
#include "platform/core/FrameClock.h"

namespace engine {

// Divides by the channel count and the sample rate, so neither may be zero. Members initialise in
// declaration order: the counts must precede the length, and samples_ comes last because its move
// empties the vector frame_count_ measures.
AudioClip::AudioClip(std::string name, DecodedSound sound)
    : name_(std::move(name)),
      channels_(sound.channels),
      sample_rate_(sound.sample_rate),
      frame_count_(static_cast<std::int64_t>(sound.samples.size()) / sound.channels),
      length_ticks_((frame_count_ * FrameClock::kTicksPerSecond + sample_rate_ - 1) / sample_rate_),
      samples_(std::move(sound.samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes,
                                                      const std::string& shown, std::vector<std::string>& problems) {
  std::string problem;
  // The comparison is case-sensitive, and every other extension goes to the WAV parser.
  const bool ogg = std::filesystem::path(shown).extension() == ".ogg";
  std::optional<DecodedSound> sound = ogg ? DecodeOgg(bytes, problem) : ParseWav(bytes, problem);
  if (!sound) {
    problems.push_back(shown + ": " + problem);
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(*sound));
}

std::shared_ptr<const AudioClip> AudioClip::ReadAsset(const std::filesystem::path& file, const std::string& shown,
                                                      std::vector<std::string>& problems) {
  std::string problem;
  const std::optional<std::string> bytes = ReadAssetFile(file, kMaxFileBytes, problem);
  if (!bytes) {
    problems.push_back(shown + ": " + problem);
    return nullptr;
  }
  return FromBytes(file.stem().string(),
                   std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), shown, problems);
}

}  // namespace engine
