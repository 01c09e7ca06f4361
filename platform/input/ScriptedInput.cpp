/*
 * Keeps key changes in a KeyChangeQueue and other events in one list per coming frame, of which
 * each Poll uses up the front one. Within a frame the key changes play before the events, whatever
 * order they were queued in.
 */
#include "platform/input/ScriptedInput.h"

#include <cassert>

namespace engine {

void ScriptedInput::Queue(Event event, int frames_later) {
  assert(frames_later >= 0);
  const auto frame = static_cast<std::size_t>(frames_later);
  if (frames_.size() <= frame) frames_.resize(frame + 1);
  frames_[frame].push_back(std::move(event));
}

void ScriptedInput::KeyChange(KeyId key, bool down) { keys_.Push(key, down); }

void ScriptedInput::KeyTap(KeyId key) {
  // Only the press needs to wait for a step: the queue keeps the release behind it, as a key turns
  // once per frame.
  keys_.Push(key, true, true);
  keys_.Push(key, false);
}

void ScriptedInput::Poll(InputFeed& feed) {
  keys_.Apply(PressMayLand(feed.Clock()), [&feed](KeyId key, bool down) {
    if (down) {
      feed.KeyDown(key);
    } else {
      feed.KeyUp(key);
    }
  });
  if (frames_.empty()) return;
  // Taken out before playing, so an event that queues another adds to a later frame, not to the
  // list being walked.
  std::vector<Event> due = std::move(frames_.front());
  frames_.pop_front();
  for (const Event& event : due) event(feed);
}

}  // namespace engine
