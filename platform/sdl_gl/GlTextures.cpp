/*
 * Loads pictures into mipmapped GL textures on first request and answers later requests from a map
 * keyed by path. Find calls Load on a miss and stores whatever comes back, an empty record
 * included, so a failed file is not read again. The destructor deletes the textures, so names
 * handed out must not outlive this object.
 */
#include "platform/sdl_gl/GlTextures.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/PictureFile.h"

namespace engine::desktop {

GlTextures::GlTextures(std::filesystem::path asset_root) : asset_root_(std::move(asset_root)) {
  // Must come before any Load: a limit left at 0 would turn down every picture.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_);
}

GlTextures::~GlTextures() {
  for (const auto& [path, picture] : pictures_) {
    if (picture.texture != 0) glDeleteTextures(1, &picture.texture);
  }
}

// The reference outlasts later additions, since an unordered_map does not move its elements when
// it grows. An empty path makes no entry and logs nothing.
const GlTextures::Picture& GlTextures::Find(const std::string& relative_path) {
  static const Picture kNone;
  if (relative_path.empty()) return kNone;
  const auto found = pictures_.find(relative_path);
  if (found != pictures_.end()) return found->second;
  return pictures_.emplace(relative_path, Load(relative_path)).first->second;
}

GlTextures::Picture GlTextures::Load(const std::string& relative_path) const {
  const std::filesystem::path file = asset_root_ / relative_path;
  std::string problem;
  const std::optional<engine::Picture> picture = ReadPicture(file, problem);
  if (!picture) {
    Log::Error("cannot read the picture " + relative_path + ": " + problem);
    return {};
  }
  const int width = picture->width;
  const int height = picture->height;
  // One side over is enough: with a limit of 4096, 5000 x 100 is refused before a texture is made.
  if (width > max_size_ || height > max_size_) {
    Log::Error("cannot draw the picture " + relative_path + ": " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels is more than the " + std::to_string(max_size_) +
               " a side this GPU takes");
    return {};
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->rgba.data());
  // The upload fills only level 0; without the smaller levels the mipmap filter below would leave
  // the texture incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return {texture, width, height};
}

}  // namespace engine::desktop
