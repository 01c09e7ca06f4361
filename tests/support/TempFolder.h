#pragma once
// A new, empty folder under the system's temporary folder, removed with what it holds
// when this goes.

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::test
