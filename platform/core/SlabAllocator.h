#pragma once
// Memory for scene objects and components: one run of slabs per size, handed out in the
// order things are made, so that what is made together (a scene, a spawned copy) lies
// together and a frame walking it reads memory front to back rather than hopping between
// each object's strings, lists and index nodes. The slot freed last is reused first.
// Under the address sanitizer a freed slot is poisoned and kept out of use for a while,
// and every slot is followed by a poisoned gap, so use after free and overruns are still
// reported. Objects are made on the main thread only, and so is this.

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

namespace slabs {
void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size);
}  // namespace slabs

// A base giving a class (and every class derived from it) slab memory. Over-aligned
// types keep the global heap.
struct SlabAllocated {
  static void* operator new(std::size_t size) { return slabs::Allocate(size); }
  static void operator delete(void* memory, std::size_t size) { slabs::Free(memory, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  // The unsized form: clang declares the sized global deletes only with -fsized-deallocation.
  static void operator delete(void* memory, std::size_t, std::align_val_t align) { ::operator delete(memory, align); }
};

// Slab memory for the short lists every object keeps (its components and children, the
// objects of one name), so that making an object costs no call to the global heap.
template <class T>
struct SlabListAllocator {
  using value_type = T;
  SlabListAllocator() = default;
  template <class U>
  SlabListAllocator(const SlabListAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(slabs::Allocate(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t count) { slabs::Free(memory, count * sizeof(T)); }
  friend bool operator==(const SlabListAllocator&, const SlabListAllocator&) { return true; }
};

template <class T>
using SlabList = std::vector<T, SlabListAllocator<T>>;

}  // namespace engine
