#pragma once

#include <filesystem>

namespace engine {

// Installs our own implementations of the services every host has (Services.h): the
// preference store and analytics in `save_folder` (empty: memory and events only; held
// by another process: the store reads it, neither writes), and the house ads. Hosts
// also add a PreferenceFlushSystem to their world.
void InstallHostServices(const std::filesystem::path& save_folder);

}  // namespace engine
