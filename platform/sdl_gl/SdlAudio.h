#pragma once
// The mixer's output on the desktop: SDL2's audio device, fed by queueing what the mixer
// writes each frame. Behind by more than a few frames (a stall), it drops the stretch
// rather than let the sound lag the game.

#include <SDL.h>

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace engine::desktop {

class SdlAudio : public AudioOutput {
 public:
  // None when no audio device opens; the game then runs silent.
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int SampleRate() const override { return rate_; }
  void Write(std::span<const float> frames) override;

 private:
  SdlAudio(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) {}

  SDL_AudioDeviceID device_;
  int rate_;
};

}  // namespace engine::desktop
