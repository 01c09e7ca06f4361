#pragma once
// Generational handles for objects and components. A handle whose thing has been
// destroyed resolves to nothing, so "still exists" is a plain test and no reference
// ever dangles. Main thread only.

#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is the null handle

  bool IsNull() const { return generation == 0; }
  friend bool operator==(Handle, Handle) = default;
};

class HandleTable {
 public:
  static Handle Acquire(void* thing);
  static void Release(Handle handle);
  static void* Resolve(Handle handle) {
    if (handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.thing : nullptr;
  }

 private:
  struct Slot {
    void* thing = nullptr;
    std::uint32_t generation = 1;
  };
  static inline std::vector<Slot> slots_;
  static inline std::vector<std::uint32_t> free_;
};

}  // namespace engine
