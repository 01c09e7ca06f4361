#include "platform/input/KeyChangeQueue.h"

#include <algorithm>

#include "platform/core/FrameClock.h"

namespace engine {

bool PressMayLand(const FrameClock& clock) { return clock.FixedStepDue() || clock.TimeScale() == 0.0f; }

void KeyChangeQueue::Push(KeyId key, bool down, bool wait_for_step) { pending_.push_back({key, down, wait_for_step}); }

void KeyChangeQueue::Apply(bool step_frame, const std::function<void(KeyId key, bool down)>& apply) {
  // Per key touched this frame: the way it went, or that it waits for a later frame.
  enum class Seen { Pressed, Released, Waiting };
  std::vector<std::pair<KeyId, Seen>> seen;
  std::vector<Change> due;
  std::vector<Change> later;
  for (const Change& change : pending_) {
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& entry) { return entry.first == change.key; });
    const Seen way = change.down ? Seen::Pressed : Seen::Released;
    const bool lands = it == seen.end() ? !(change.wait_for_step && !step_frame) : it->second == way;
    if (it == seen.end()) it = seen.insert(seen.end(), {change.key, way});
    if (lands) {
      due.push_back(change);
    } else {
      it->second = Seen::Waiting;
      later.push_back(change);
    }
  }
  pending_ = std::move(later);
  // Last, so that a change pushed by `apply` waits for the next frame.
  for (const Change& change : due) apply(change.key, change.down);
}

}  // namespace engine
