#pragma once
// How far a scene may grow once its prefabs are expanded. Far above any level (the
// gameplay scene expands to some 2,600 objects, 12 levels deep, with no prefab inside
// another), and low enough that a chain of prefab files or instances that double at
// every step is refused before it exhausts the stack or the memory.

#include <cstddef>

namespace engine::scene_limits {

constexpr std::size_t kPrefabNesting = 64;       // prefabs inside prefabs
constexpr std::size_t kObjectDepth = 256;        // objects inside objects
constexpr std::size_t kObjects = 1'000'000;      // objects a read makes, its prefabs' own counted once

}  // namespace engine::scene_limits
