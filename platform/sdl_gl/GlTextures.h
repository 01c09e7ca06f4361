#pragma once
// The pictures the renderer draws (material textures, UI sprites), read from image
// files under the asset folder by stb_image and kept as GL textures for the renderer's
// life. A file that cannot be read, or a picture larger than the GPU's largest texture,
// is logged once and drawn untextured. Rows are kept as the file has them, top first:
// samplers turn t around. Needs a current GL context.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine::desktop {

class GlTextures {
 public:
  explicit GlTextures(std::filesystem::path asset_root);
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  struct Picture {
    std::uint32_t texture = 0;  // 0: none
    int width = 0;              // pixels
    int height = 0;
  };

  // The texture of the file at this path under the asset folder; 0 when there is none.
  std::uint32_t Get(const std::string& relative_path) { return Find(relative_path).texture; }
  const Picture& Find(const std::string& relative_path);

 private:
  Picture Load(const std::string& relative_path) const;

  std::filesystem::path asset_root_;
  int max_size_ = 0;  // pixels a side
  std::unordered_map<std::string, Picture> pictures_;  // a texture of 0 remembers a failure
};

}  // namespace engine::desktop
