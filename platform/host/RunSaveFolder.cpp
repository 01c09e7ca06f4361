/*
 * Claims a fresh temporary folder when the run names none, and notes it in made_, so that the
 * destructor removes only a folder made here.
 */
#include "platform/host/RunSaveFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace engine {

RunSaveFolder::RunSaveFolder(std::filesystem::path& save_dir) : save_dir_(save_dir) {
  if (!save_dir_.empty()) return;
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return;
  std::string name = (temp / "momsday-run-XXXXXX").string();
  // mkdtemp replaces the X's in place, so name holds the real path afterwards.
  if (::mkdtemp(name.data()) == nullptr) return;
  made_ = name;
  save_dir_ = made_;
}

RunSaveFolder::~RunSaveFolder() {
  if (made_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(made_, ignored);
  save_dir_.clear();
}

}  // namespace engine
