#pragma once
// The headless host's input source: scenario script actions queue what the player
// would have done, and each frame's input phase plays out what is due. Events queued
// for the same frame land in the order they were queued.

#include <deque>
#include <functional>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/KeyChangeQueue.h"

namespace engine {

class ScriptedInput : public InputSource {
 public:
  using Event = std::function<void(InputFeed&)>;

  // In the next frame (frames_later 0) or that many frames after it.
  void Queue(Event event, int frames_later = 0);
  // In the next frame; a second change of the same key waits for the frame after.
  void KeyChange(KeyId key, bool down);
  // Down in the next frame that runs a physics step, up in the frame after.
  void KeyTap(KeyId key);

  void Poll(InputFeed& feed) override;

 private:
  KeyChangeQueue keys_;
  std::deque<std::vector<Event>> frames_;  // front: the next frame
};

}  // namespace engine
