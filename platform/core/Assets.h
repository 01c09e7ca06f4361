#pragma once
// Asset files that fields name by their name: "baseC" of the controllers folder is
// controllers/baseC.json below the asset folder. A file is read once and shared by every
// reference until it changes on disk.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

// The game's own asset folder.
std::filesystem::path DefaultRoot();

// A name is a file name without its extension: not empty, no folder separators, not
// starting with a dot, so that it never reaches outside its folder.
bool IsValidName(std::string_view name);

// Reads the file; `shown` is its name for messages ("controllers/baseC.json").
// Nothing, with the problems, when the file is broken.
using Reader = std::shared_ptr<const void> (*)(const std::filesystem::path& file, const std::string& shown,
                                               std::vector<std::string>& problems);

// The extensions an asset's file may have unless its class names others.
inline constexpr const char* kJsonExtension[] = {".json"};

// The asset `name` of `folder` below `root` (DefaultRoot() when empty): the one file
// NAME + extension that exists. Nothing, with the problems, when the name is bad or the
// file is missing, broken, or there under more than one extension.
std::shared_ptr<const void> Load(const std::string& root, std::string_view folder, std::string_view name, Reader read,
                                 std::vector<std::string>& problems,
                                 std::span<const char* const> extensions = kJsonExtension);

}  // namespace engine::assets
