#pragma once
// How a surface looks: a colour and, optionally, the name of a texture image that the
// desktop host draws with it. Materials are asset files, materials/NAME.json:
//
//   {"color": [0.8, 0.2, 0.2], "texture": "Apron"}
//
// "waves": true makes the upward faces of a see-through surface ripple, as water does.
// "tile": metres lays the texture in the world, repeating every `tile` metres across
// whatever the surface's size, as floorboards or grass do; without it each face shows the
// picture once.
// "castsShadow": false keeps a surface out of the sunlight's shadow maps (a roof, which
// would otherwise shade every room under it).
//
// Fields name materials by NAME (AssetRef<Material>).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

class Material {
 public:
  static constexpr const char* kTypeName = "Material";
  static constexpr const char* kAssetFolder = "materials";
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  Color color = Color::White();
  std::string texture;  // an image in textures/ without its extension; empty for none
  bool waves = false;
  float tile = 0;  // metres a repeat of the texture covers in the world; 0 stretches it over each face
  bool castsShadow = true;

  static std::shared_ptr<const Material> ReadAsset(const std::filesystem::path& file, const std::string& shown,
                                                   std::vector<std::string>& problems);
  // The same from the file's text; every problem starts with `shown`.
  static std::shared_ptr<const Material> FromJson(std::string_view text, const std::string& shown,
                                                  std::vector<std::string>& problems);
};

}  // namespace engine
