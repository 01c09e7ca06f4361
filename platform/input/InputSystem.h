#pragma once
// Runs the input phase of a world's frame: clears the previous frame's edges and axes,
// lands the on-screen controls' holds, then lets the host's source report. Hosts add
// it to their world in FramePhase::Input and remove it before it goes.

#include "platform/core/World.h"

namespace engine {

class InputSource;

class InputSystem : public FrameSystem {
 public:
  // The source may be null: only on-screen controls then change the state.
  explicit InputSystem(InputSource* source) : source_(source) {}

  void RunPhase(FramePhase phase, World& world) override;

 private:
  InputSource* source_;
};

}  // namespace engine
