#pragma once
// A scene or prefab file read into memory, with prefab instances expanded, ready to be
// built into a world. Reading checks the structure (JSON, component types, field names);
// building checks the values and references.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Diagnostics.h"

namespace engine {

class World;
class GameObject;

// A value a prefab instance sets on a component of the prefab, applied after `fields`.
struct FieldOverride {
  std::string field;  // dotted: "openAngle", "Levels.0.Objective"
  nlohmann::json value;
  std::string origin;  // the file that sets it
};

struct SceneComponent {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
  bool enabled = true;
  std::vector<FieldOverride> overrides;  // in the order the files set them, outermost last
};

struct SceneNode {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  nlohmann::json position;  // absent means the default
  nlohmann::json rotation;
  nlohmann::json scale;
  std::vector<SceneComponent> components;
  std::vector<SceneNode> children;
  std::string origin;  // the file this node came from (a prefab's, for expanded instances)
};

struct SceneAsset {
  std::string file;  // as given, for messages
  std::string name;
  std::vector<SceneNode> roots;
  std::string asset_root;  // where the assets its fields name are found
};

// Reads a scene or prefab file; prefab references resolve against `asset_root`.
// Returns nothing, with every problem in `diagnostics`, when the file has errors.
std::optional<SceneAsset> ReadSceneAsset(const std::filesystem::path& file, const std::filesystem::path& asset_root,
                                         Diagnostics& diagnostics);

// Makes the asset's objects in `world` inside a build batch the caller has begun, fills
// every field and reference, and returns the roots made. Problems go to `diagnostics`.
std::vector<GameObject*> BuildSceneAsset(const SceneAsset& asset, World& world, Diagnostics& diagnostics);

}  // namespace engine
