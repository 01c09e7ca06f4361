#pragma once
// A sound from the asset folder: sounds/NAME.wav or sounds/NAME.ogg, decoded once into
// 16-bit samples and shared by every field that names it (AssetRef<AudioClip>, written
// "NAME" in scene files).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/SoundDecoding.h"

namespace engine {

class AudioClip {
 public:
  static constexpr const char* kTypeName = "AudioClip";
  static constexpr const char* kAssetFolder = "sounds";
  static constexpr std::array<const char*, 2> kAssetExtensions = {".wav", ".ogg"};
  // Larger files are refused before they are read.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{128} << 20;

  AudioClip(std::string name, DecodedSound sound);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sample_rate_; }
  // Samples per channel.
  std::int64_t FrameCount() const { return frame_count_; }
  double LengthSeconds() const { return static_cast<double>(frame_count_) / sample_rate_; }
  // In clock ticks, rounded up, so a clip has played to its end once this much time passed.
  std::int64_t LengthTicks() const { return length_ticks_; }
  // Interleaved, left then right for stereo.
  std::span<const std::int16_t> Samples() const { return samples_; }

  // A .wav or .ogg file; `shown` names it in problems ("sounds/Beep.wav: truncated ...").
  static std::shared_ptr<const AudioClip> ReadAsset(const std::filesystem::path& file, const std::string& shown,
                                                    std::vector<std::string>& problems);
  // The same from bytes in memory; the extension of `shown` decides the format.
  static std::shared_ptr<const AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes,
                                                    const std::string& shown, std::vector<std::string>& problems);

 private:
  std::string name_;
  int channels_;
  int sample_rate_;
  std::int64_t frame_count_;
  std::int64_t length_ticks_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
