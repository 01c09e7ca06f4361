/*
 * Opens a stereo float device and queues sound on it, dropping a whole write when too much is
 * already waiting.
 */
#include "platform/sdl_gl/SdlAudio.h"

namespace engine::desktop {
namespace {

constexpr double kMaxQueuedSeconds = 0.15;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  // Only the rate may differ from the request, so Write can count on two float channels while
  // got.freq is kept.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) return nullptr;
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudio>(new SdlAudio(device, got.freq));
}

SdlAudio::~SdlAudio() { SDL_CloseAudioDevice(device_); }

void SdlAudio::Write(std::span<const float> frames) {
  // Bytes to seconds: at 48000 Hz, the 0.15 limit is 57600 bytes.
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * 2 * rate_);
  if (queued > kMaxQueuedSeconds) return;
  SDL_QueueAudio(device_, frames.data(), static_cast<Uint32>(frames.size_bytes()));
}

}  // namespace engine::desktop
