/*
 * Hands out slots for handles, reusing the most recently freed one first; releasing raises the
 * slot's generation, so handle {3, 1} stops matching once slot 3 is at generation 2.
 */
#include "platform/core/Handle.h"

namespace engine {

Handle HandleTable::Acquire(void* thing) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].thing = thing;
  return {index, slots_[index].generation};
}

void HandleTable::Release(Handle handle) {
  // Stale and null handles stop here, which keeps a slot from entering free_ twice.
  if (Resolve(handle) == nullptr) return;
  Slot& slot = slots_[handle.index];
  slot.thing = nullptr;
  // Skip 0 on wrap-around: it means "null".
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(handle.index);
}

}  // namespace engine
