#pragma once
// Physics layers 0..31 and masks over them: bit n set means layer n is included. Masks
// are plain 32-bit ints, so that components declare them as int fields.

#include <initializer_list>

namespace engine {

inline constexpr int kLayerCount = 32;

class LayerMask {
 public:
  static constexpr int kEverything = -1;
  static constexpr int kNothing = 0;

  // Layers outside 0..31 add nothing.
  static constexpr int Of(std::initializer_list<int> layers) {
    unsigned bits = 0;
    for (int layer : layers) {
      if (layer >= 0 && layer < kLayerCount) bits |= 1u << layer;
    }
    return static_cast<int>(bits);
  }
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }
};

}  // namespace engine
