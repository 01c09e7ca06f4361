#pragma once
// A save folder of one run's own, for runs that name none: made fresh under the system's
// temporary folder and removed with the run, so that a scripted run never reads or
// changes the player's saves, nor another run's.

#include <filesystem>

namespace engine {

class RunSaveFolder {
 public:
  // Points an empty `save_dir` at a new folder, and back to empty when this goes; leaves
  // a named one alone. When no folder can be made, `save_dir` stays empty and the run
  // saves nothing (its store says so).
  explicit RunSaveFolder(std::filesystem::path& save_dir);
  ~RunSaveFolder();
  RunSaveFolder(const RunSaveFolder&) = delete;
  RunSaveFolder& operator=(const RunSaveFolder&) = delete;

 private:
  std::filesystem::path& save_dir_;
  std::filesystem::path made_;
};

}  // namespace engine
