#include "platform/core/SlabAllocator.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "platform/core/AddressSanitizer.h"

#ifdef MOMSDAY_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine::slabs {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;  // larger objects come from the global heap
constexpr std::size_t kSlabBytes = 64 * 1024;
// Slabs begin on a cache line, so that where a slot's fields fall in lines is the same
// in every run: a 64-byte object is one line, not two.
constexpr std::align_val_t kSlabAlignment{64};

#ifdef MOMSDAY_ADDRESS_SANITIZER
constexpr std::size_t kGap = kGranule;
// Freed slots of one size held back before reuse, as the sanitizer's own quarantine does.
constexpr std::size_t kQuarantine = 4096;
void Poison(void* memory, std::size_t size) { ASAN_POISON_MEMORY_REGION(memory, size); }
void Unpoison(void* memory, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(memory, size); }
#else
constexpr std::size_t kGap = 0;
constexpr std::size_t kQuarantine = 0;
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

class SizeClass {
 public:
  void* Allocate(std::size_t slot) {
    void* memory = nullptr;
    if (kQuarantine == 0) {
      memory = TakeNewestFree();
    } else if (free_.size() - oldest_ > kQuarantine) {
      memory = TakeOldestFree();
    }
    if (memory == nullptr) memory = Carve(slot);
    Unpoison(memory, slot);
    return memory;
  }

  void Free(void* memory, std::size_t slot) {
    Poison(memory, slot);
    free_.push_back(memory);
  }

 private:
  // The slot freed last is likely still in the cache.
  void* TakeNewestFree() {
    if (free_.empty()) return nullptr;
    void* memory = free_.back();
    free_.pop_back();
    return memory;
  }

  // Under the sanitizer: the slot that has waited longest.
  void* TakeOldestFree() {
    void* memory = free_[oldest_++];
    if (oldest_ * 2 >= free_.size()) {
      free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(oldest_));
      oldest_ = 0;
    }
    return memory;
  }

  void* Carve(std::size_t slot) {
    const std::size_t stride = slot + kGap;
    if (static_cast<std::size_t>(end_ - next_) < stride) {
      const std::size_t bytes = std::max<std::size_t>(16, kSlabBytes / stride) * stride;
      next_ = static_cast<std::byte*>(::operator new(bytes, kSlabAlignment));
      end_ = next_ + bytes;
      slabs_.push_back(next_);
      Poison(next_, bytes);
    }
    void* memory = next_;
    next_ += stride;
    return memory;
  }

  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::vector<std::byte*> slabs_;  // kept for the life of the process
  std::vector<void*> free_;        // in the order freed; under the sanitizer from oldest_ on
  std::size_t oldest_ = 0;
};

std::array<SizeClass, kLargest / kGranule>& Classes() {
  // Never destroyed: objects of static worlds may be freed after every static destructor.
  static auto& classes = *new std::array<SizeClass, kLargest / kGranule>();
  return classes;
}

std::size_t SlotOf(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* Allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t slot = SlotOf(size);
  return Classes()[slot / kGranule - 1].Allocate(slot);
}

void Free(void* memory, std::size_t size) {
  if (memory == nullptr) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  const std::size_t slot = SlotOf(size);
  Classes()[slot / kGranule - 1].Free(memory, slot);
}

}  // namespace engine::slabs
