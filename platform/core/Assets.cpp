/*
 * Finds the single file that a name stands for and returns its asset, from the cache if the file
 * is unchanged and through the caller's reader otherwise. Load checks the name, tries every
 * extension, then compares the file's time and size with the cached entry. The cache lasts for the
 * whole process and shares ownership, so an asset stays loaded after its last user lets go, until
 * its entry is replaced or erased.
 */
#include "platform/core/Assets.h"

#include <cstdint>
#include <map>
#include <system_error>

namespace engine::assets {
namespace {

// A file counts as changed when its time or its size differ.
struct Cached {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  std::shared_ptr<const void> asset;
};

std::map<std::string, Cached, std::less<>>& Cache() {
  static std::map<std::string, Cached, std::less<>> cache;
  return cache;
}

}  // namespace

std::filesystem::path DefaultRoot() { return MOMSDAY_ASSET_DIR; }

// Refusing a leading dot also rules out "..", and a zero byte would cut the path short when it
// reaches the system.
bool IsValidName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::shared_ptr<const void> Load(const std::string& root, std::string_view folder, std::string_view name, Reader read,
                                 std::vector<std::string>& problems, std::span<const char* const> extensions) {
  std::string listed;
  for (const char* extension : extensions) listed += (listed.empty() ? "\"" : " or \"") + std::string(extension) + "\"";
  if (!IsValidName(name)) {
    problems.push_back("\"" + std::string(name) + "\" is not the name of a file in " + std::string(folder) +
                       "/ (a file name without " + listed + ")");
    return nullptr;
  }
  const std::filesystem::path base = root.empty() ? DefaultRoot() : std::filesystem::path(root);
  std::vector<std::string> present;
  std::string shown;
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool regular = false;
  // Does not stop at the first match, because a second one has to be reported. The variables below
  // keep the last match, which is the right one once exactly one is present.
  for (const char* extension : extensions) {
    const std::string candidate = std::string(folder) + "/" + std::string(name) + extension;
    std::error_code status_error;
    const std::filesystem::file_status status = std::filesystem::status(base / candidate, status_error);
    // status follows links, so a link to nothing counts as missing.
    if (!std::filesystem::exists(status)) continue;
    // Anything else in the file's place (a folder, a named pipe) is there, for the reader
    // to refuse by name.
    std::error_code time_error;
    std::error_code size_error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(base / candidate, time_error);
    const std::uintmax_t bytes =
        std::filesystem::is_regular_file(status) ? std::filesystem::file_size(base / candidate, size_error) : 0;
    present.push_back(candidate);
    shown = candidate;
    written = time;
    size = bytes;
    regular = std::filesystem::is_regular_file(status);
  }
  if (present.empty()) {
    const std::string first = std::string(folder) + "/" + std::string(name) + extensions.front();
    problems.push_back(extensions.size() == 1 ? first + " does not exist"
                                              : "no file " + std::string(folder) + "/" + std::string(name) + " with " +
                                                    listed + " exists");
    return nullptr;
  }
  if (present.size() > 1) {
    problems.push_back(present.front() + " and " + present.back() + " both exist; keep one");
    return nullptr;
  }
  const std::filesystem::path file = base / shown;
  // Normalising lets roots spelled "a/./b" and "a/b" share one entry.
  const std::string key = file.lexically_normal().string();
  auto& cache = Cache();
  // Only a regular file may come from the cache; anything else goes to the reader each time, so
  // that its problem is reported again.
  if (const auto it = cache.find(key);
      regular && it != cache.end() && it->second.written == written && it->second.size == size) {
    return it->second.asset;
  }
  std::shared_ptr<const void> asset = read(file, shown, problems);
  if (asset) {
    // The time and size were taken before the read, so a file rewritten during it can show up as
    // changed at the next Load.
    cache[key] = {written, size, asset};
  } else {
    // A failed read drops the older asset from the cache, and the next Load reads again.
    // References that already hold the old asset keep it alive.
    cache.erase(key);
  }
  return asset;
}

}  // namespace engine::assets
