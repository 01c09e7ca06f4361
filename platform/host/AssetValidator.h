#pragma once
// Checks the whole asset folder the way a build would meet it: physics.json, build.json, every scene
// of the build list and every prefab, each read and built on its own without running
// any callback, plus every reference declared Required() that is left empty and every
// AssetFile() field naming a file that is not there.

#include <filesystem>

#include "platform/core/Diagnostics.h"

namespace engine {

// True when nothing was found; every problem goes to `out`.
bool ValidateAssets(const std::filesystem::path& asset_root, Diagnostics& out);

}  // namespace engine
