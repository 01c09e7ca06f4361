#pragma once
// The listener's global pause: while paused, the audio clock of the current world stands
// still, so every playing clip holds its place and every delay waits; sources may still
// be started and stopped. Each call is an "audio-pause" event (paused).

namespace engine {

class AudioListener {
 public:
  static void SetPause(bool paused);
  static bool IsPaused();
};

}  // namespace engine
