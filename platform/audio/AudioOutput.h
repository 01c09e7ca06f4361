#pragma once
// Where the mixer's sound goes. The mixer hands over, once a frame, the stretch of sound
// that the frame's audio time covers; a device output queues it for playback. Without
// one (the headless host) the mixer keeps only the time and mixes nothing.

#include <span>

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Frames per second of the sound it takes; every clip is resampled to it.
  virtual int SampleRate() const = 0;
  // The next stretch: interleaved stereo (left, right), each sample within -1..1.
  virtual void Write(std::span<const float> frames) = 0;
};

}  // namespace engine
