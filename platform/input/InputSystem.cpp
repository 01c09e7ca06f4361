/*
 * Brings the shared input state into a new frame; BeginFrame must come first, or it would wipe the
 * edges that the on-screen changes and the source set.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"

namespace engine {

void InputSystem::RunPhase(FramePhase /*phase*/, World& world) {
  InputState& state = TheInputState();
  state.BeginFrame();
  state.on_screen_changes.Apply(PressMayLand(world.Clock()), [&state](KeyId key, bool down) {
    // The device flag is passed back as it stands, so only the count of on-screen holds moves.
    state.ChangeKey(key, state.keys[static_cast<std::size_t>(key)].device, down ? 1 : -1);
  });
  if (source_ == nullptr) return;
  InputFeed feed(state, world.Clock());
  source_->Poll(feed);
}

}  // namespace engine
