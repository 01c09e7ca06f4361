#pragma once
// Storage for routine frames. A routine's frame is taken from a free list of its size
// class and given back to it when the routine ends, so starting routines in a steady
// loop (a handler that starts one every physics step) allocates nothing once the lists
// hold a frame of each size in use. Frames are recycled, never returned to the system.
// The lists belong to the thread, as routines do to their world's. Under the address
// sanitizer frames come from the ordinary allocator, so use after free stays visible.

#include <cstddef>

namespace engine::routine_frames {

void* Allocate(std::size_t size);
void Release(void* frame, std::size_t size) noexcept;

}  // namespace engine::routine_frames
