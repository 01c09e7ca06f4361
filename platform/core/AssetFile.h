#pragma once
// The one way the engine reads a file of the asset folder (and a scenario script): a
// regular file only, of bounded size. A folder, a device or a named pipe in a file's
// place, or a file grown past any real asset, is reported as a problem of that file
// rather than blocking, exhausting memory or throwing through the loaders.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Far above every file of its kind we ship, far below what would strain memory. Sounds and
// materials keep theirs beside their readers (AudioClip, Material).
struct AssetFileLimit {
  static constexpr std::uintmax_t kJson = std::uintmax_t{64} << 20;     // scenes, prefabs, lists, settings
  static constexpr std::uintmax_t kFont = std::uintmax_t{32} << 20;
  static constexpr std::uintmax_t kPicture = std::uintmax_t{64} << 20;
  static constexpr std::uintmax_t kScript = std::uintmax_t{16} << 20;
};

// The whole content of `file`, or nothing with `problem` saying what is wrong, to follow
// the file's name: "does not exist", "is a folder, not a file", "is a named pipe, not a
// regular file", "is 300000000 bytes; a file of its kind may have at most 67108864".
// Never blocks on a named pipe or a device: it is opened without waiting and refused by its type.
std::optional<std::string> ReadAssetFile(const std::filesystem::path& file, std::uintmax_t max_bytes,
                                         std::string& problem);

// Whether `file` names something at all (a broken link counts as nothing), so a loader can
// tell a missing file from one it cannot read.
bool AssetFileExists(const std::filesystem::path& file);

}  // namespace engine
