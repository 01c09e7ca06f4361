#pragma once
// Key presses and releases waiting for the frame they belong to. A key turns at most
// once per frame, so a press and a release queued together give a key that is down
// for one frame (changes the same way, from several on-screen controls, land together). A press can wait for a frame that runs a physics step, so that
// the steps see it go down; while the time scale is 0 no step can come, and it lands
// in the next frame.

#include <functional>
#include <vector>

#include "platform/input/KeyNames.h"

namespace engine {

class FrameClock;

// Whether a press that waits for a physics step may land in the frame being begun.
bool PressMayLand(const FrameClock& clock);

class KeyChangeQueue {
 public:
  void Push(KeyId key, bool down, bool wait_for_step = false);
  // Hands over the changes due in this frame, in the order they were pushed.
  void Apply(bool step_frame, const std::function<void(KeyId key, bool down)>& apply);
  bool Empty() const { return pending_.empty(); }
  void Clear() { pending_.clear(); }

 private:
  struct Change {
    KeyId key;
    bool down;
    bool wait_for_step;
  };
  std::vector<Change> pending_;
};

}  // namespace engine
