#include "platform/scene/SceneAsset.h"

namespace engine {

std::optional<SceneAsset> ReadSceneAsset(const std::filesystem::path& file, const std::filesystem::path&,
                                         Diagnostics& diagnostics) {
  diagnostics.Add(file.string(), "", "", "scene files are not read yet");
  return std::nullopt;
}

std::vector<GameObject*> BuildSceneAsset(const SceneAsset&, World&, Diagnostics&) { return {}; }

}  // namespace engine
