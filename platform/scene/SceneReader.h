#pragma once
// Reads scene and prefab files into nodes, expanding prefab instances on the way. One
// reader serves one ReadSceneAsset call, so each prefab is read once and its problems
// are reported once however often it is instanced.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Diagnostics.h"
#include "platform/scene/SceneAsset.h"

namespace engine {

struct TypeInfo;

class SceneReader {
 public:
  SceneReader(std::filesystem::path asset_root, Diagnostics& diagnostics);

  std::optional<SceneAsset> Read(const std::filesystem::path& file);

 private:
  // The file being read. Inside a prefab every reference path starts with the root's name.
  struct Source {
    std::string shown;
    bool prefab = false;
  };

  std::optional<SceneAsset> ReadFile(const std::filesystem::path& file, const std::string& shown, bool want_prefab);
  std::optional<nlohmann::json> Load(const std::filesystem::path& file, const std::string& shown);
  // Reads the nodes of `list` after those already in `siblings`, refusing repeated names.
  void ReadChildren(const nlohmann::json& list, const std::string& parent_path, const Source& source,
                    std::vector<SceneNode>& siblings);
  // `unnamed_path` stands for the node in messages until its name is known.
  std::optional<SceneNode> ReadNode(const nlohmann::json& json, const std::string& parent_path,
                                    const std::string& unnamed_path, const Source& source);
  std::optional<SceneNode> ReadInstance(const nlohmann::json& json, const std::string& parent_path,
                                        const std::string& unnamed_path, const Source& source);
  // The name aside, the keys a plain node and an instance share: tag, layer, active, placement.
  void ReadProperties(const nlohmann::json& json, SceneNode& node, const std::string& path, const Source& source);
  std::optional<SceneComponent> ReadComponent(const nlohmann::json& json, const std::string& path, std::size_t index,
                                              const Source& source);
  void ReadOverride(SceneNode& instance, const std::string& key, const nlohmann::json& value, const std::string& path,
                    const Source& source);
  void CheckReferencesInside(const TypeInfo& type, nlohmann::json value, const std::string& path,
                             const std::string& field_prefix, const Source& source);
  // The prefab's root, its references still in its own terms; nothing when it has errors.
  const SceneNode* Prefab(const std::string& name, const std::string& path, const Source& source);

  void CheckKeys(const nlohmann::json& json, std::initializer_list<const char*> allowed, const std::string& path,
                 const std::string& field_prefix, const Source& source);
  void Report(const Source& source, const std::string& path, const std::string& field, const std::string& message);

  std::filesystem::path asset_root_;
  Diagnostics& diagnostics_;
  std::map<std::string, std::optional<SceneNode>> prefabs_;
  std::vector<std::string> expanding_;  // prefabs being read, outermost first
};

}  // namespace engine
