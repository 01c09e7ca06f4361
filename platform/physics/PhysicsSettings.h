#pragma once
// The project's physics settings, read from physics.json in the asset folder: the names
// of the layers and the pairs of layers that never collide. Hosts apply them once at
// start, before the first scene; a project without the file keeps every pair colliding.
//
//   {"layers": {"0": "Default", "8": "Ragdoll"}, "ignoreCollisions": [[8, 10]]}

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/core/Diagnostics.h"

namespace engine {

inline constexpr const char* kPhysicsSettingsFile = "physics.json";

struct PhysicsSettings {
  std::array<std::string, kLayerCount> layerNames;  // empty: an unnamed layer
  std::vector<std::pair<int, int>> ignoreCollisions;
};

// The settings of `asset_root`, empty ones when the file is missing, or nothing when it
// is broken: then every problem is in `out`, naming the file and the place.
std::optional<PhysicsSettings> ReadPhysicsSettings(const std::filesystem::path& asset_root, Diagnostics& out);
// Switches off the file's pairs; the pairs it leaves out keep their current state.
void ApplyPhysicsSettings(const PhysicsSettings& settings);
// Reads and applies; false, leaving the settings as they were, when the file is broken.
bool LoadPhysicsSettings(const std::filesystem::path& asset_root, Diagnostics& out);

}  // namespace engine
