#pragma once
// The one seeded generator behind every random draw of the engine and the game, so that
// a run can be replayed exactly. xoshiro128** seeded through splitmix64.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint32_t NextUInt();
  // Uniform in [0, 1].
  static float Value();
  // Uniform float in [min, max]; the bounds may come in either order.
  static float Range(float min, float max);
  // Uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
};

}  // namespace engine
