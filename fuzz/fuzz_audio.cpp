// Sound file headers: a WAVE file of any bytes decodes into a sound the mixer can play,
// within the size limits, or is refused with a reason. Ogg Vorbis is left out: past its
// first bytes it is the third-party decoder's format, not ours.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::SoundLimits;
  std::vector<std::string> problems;
  const std::shared_ptr<const engine::AudioClip> clip =
      engine::AudioClip::FromBytes("fuzz", std::span(data, size), "sounds/fuzz.wav", problems);
  if (!clip) {
    if (problems.empty()) fuzz::Fail("a refused sound gives no reason");
    return 0;
  }
  if (clip->Channels() < 1 || clip->Channels() > SoundLimits::kMaxChannels) fuzz::Fail("channel count out of range");
  if (clip->SampleRate() < SoundLimits::kMinSampleRate || clip->SampleRate() > SoundLimits::kMaxSampleRate) {
    fuzz::Fail("sample rate out of range");
  }
  const auto samples = static_cast<std::int64_t>(clip->Samples().size());
  if (samples == 0 || samples > SoundLimits::kMaxSamples) fuzz::Fail("sample count out of range");
  if (clip->FrameCount() * clip->Channels() != samples) fuzz::Fail("samples do not fill whole frames");
  if (clip->LengthTicks() <= 0) fuzz::Fail("a sound without length");
  return 0;
}
