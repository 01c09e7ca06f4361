#pragma once
// What the desktop picture tests share: a picture the host saved, read back as RGB rows
// from the top, and a scripted run of a shipped scene that saves its last frame.

#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl_gl/DesktopHost.h"

namespace engine::desktop::test_pictures {

struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool Loaded() const { return !rgb.empty(); }
  // x from the left, y from the top.
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
  }
};

// Empty when the file cannot be read as a picture.
inline ScreenPicture ReadPicture(const std::filesystem::path& file) {
  ScreenPicture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels == nullptr) return {};
  picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
  stbi_image_free(pixels);
  return picture;
}

// Runs `script` on scene `scene` of the build list in a `width` × `height` window and
// saves the last frame as folder/shot.png; the host's exit code, its errors in `errors`.
inline int ShootScene(const std::filesystem::path& folder, int scene, const std::string& script, int width, int height,
                      std::string& errors) {
  std::ofstream(folder / "run.scenario") << script;
  DesktopOptions options;
  options.screenshot = folder / "shot.png";
  options.game.scene_index = scene;
  options.game.script_file = folder / "run.scenario";
  options.game.save_dir = folder / "save";
  options.game.screen_width = width;
  options.game.screen_height = height;
  std::ostringstream out;
  std::ostringstream err;
  options.game.out = &out;
  options.game.err = &err;
  const int code = DesktopHost(options).Run();
  errors = err.str();
  return code;
}

}  // namespace engine::desktop::test_pictures
