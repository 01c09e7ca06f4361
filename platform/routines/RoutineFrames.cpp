/*
 * Recycles routine frames through per-thread free lists, one for each 64-byte size class. Allocate
 * pops a frame or makes a new one, and Release pushes it back; both must be given the same size,
 * since it alone picks the list.
 */
#include "platform/routines/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MOMSDAY_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOMSDAY_POOL_FRAMES 0
#endif
#endif
#ifndef MOMSDAY_POOL_FRAMES
#define MOMSDAY_POOL_FRAMES 1
#endif

namespace engine::routine_frames {
namespace {

constexpr std::size_t kGrain = 64;
// Larger frames are rare (routines with big locals) and go to the ordinary allocator.
constexpr std::size_t kClasses = 16;

// The link is written into the released frame itself, so the lists need no memory of their own.
struct FreeFrame {
  FreeFrame* next;
};

thread_local std::array<FreeFrame*, kClasses> free_lists{};

// Sizes 1 to 64 give class 0, 65 gives 1, 1024 gives 15; 1025 gives 16, beyond the lists.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t size_class = ClassOf(size);
  if (!MOMSDAY_POOL_FRAMES || size_class >= kClasses) return ::operator new(size);
  if (FreeFrame* frame = free_lists[size_class]) {
    free_lists[size_class] = frame->next;
    return frame;
  }
  // Rounded up to the whole class, as a larger frame of that class may reuse it: 65 bytes gets
  // 128.
  return ::operator new((size_class + 1) * kGrain);
}

void Release(void* frame, std::size_t size) noexcept {
  const std::size_t size_class = ClassOf(size);
  if (!MOMSDAY_POOL_FRAMES || size_class >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* free_frame = static_cast<FreeFrame*>(frame);
  free_frame->next = free_lists[size_class];
  free_lists[size_class] = free_frame;
}

}  // namespace engine::routine_frames
