/*
 * Holds one generator state for the whole process, so the order of draws decides which number each
 * caller gets.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {

std::uint32_t state[4];

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Seeds the state during static initialization; left all zero, this generator would return nothing
// but zeros.
struct DefaultSeed {
  DefaultSeed() { Random::Seed(0); }
} default_seed;

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances `seed` through its reference, so the two calls give different halves.
  const std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
  state[0] = static_cast<std::uint32_t>(a);
  state[1] = static_cast<std::uint32_t>(a >> 32);
  state[2] = static_cast<std::uint32_t>(b);
  state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextUInt() {
  const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

// 24 bits fit a float exactly, and the largest, 16,777,215, divides to exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  // Returns without a draw, so the sequence stays where it was.
  if (max <= min) return min;
  // Widened first, because the distance between two ints can overflow an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

}  // namespace engine
