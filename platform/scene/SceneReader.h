#pragma once
// Reads scene and prefab files into nodes, expanding prefab instances on the way. One
// reader serves one ReadSceneAsset call, so each prefab is read once and its problems
// are reported once however often it is instanced. The prefab files a read needs are
// found first, on a work stack of their own, and read innermost first: expanding never
// nests one file's reading in another's, so no chain of files can exhaust the stack.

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

  // Why instances in one file cannot be expanded (a cycle, prefabs nested too deep),
  // by prefab name, and the chain that led to the file: the first file read, then prefabs.
  struct FileUses {
    std::map<std::string, std::string> refused;
    std::vector<std::string> chain;
  };
  struct PrefabFile {
    std::optional<nlohmann::json> json;  // until read
    bool missing = false;
    FileUses uses;
    std::optional<SceneNode> root;  // read; nothing when it has errors
    std::size_t objects = 0;        // in the expanded root
    std::size_t height = 0;         // levels of objects in the expanded root
    Diagnostics problems;           // its own, told where it is first instanced
    bool told = false;
  };

  // Loads every prefab file the file's instances name, and theirs, then reads them
  // innermost first. `open` names the file itself when it is a prefab.
  void LoadPrefabs(const nlohmann::json& json, const std::string& shown, const std::string& open, FileUses& uses);
  std::optional<SceneAsset> ReadFile(const nlohmann::json& json, const std::string& shown, bool want_prefab,
                                     const FileUses& uses);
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
  // Counts objects about to be made at `depth` (an instance of `prefab`, or one node when
  // it is empty); false, with the problem reported, past the limits.
  bool Grow(std::size_t objects, std::size_t depth, const std::string& path, const std::string& prefab,
            const Source& source);

  void CheckKeys(const nlohmann::json& json, std::initializer_list<const char*> allowed, const std::string& path,
                 const std::string& field_prefix, const Source& source);
  void Report(const Source& source, const std::string& path, const std::string& field, const std::string& message);

  std::filesystem::path asset_root_;
  Diagnostics& diagnostics_;
  Diagnostics* out_ = &diagnostics_;  // the problems of the file being read
  std::map<std::string, PrefabFile> prefabs_;
  const FileUses* reading_ = nullptr;  // of the file being read
  std::size_t objects_ = 0;            // made by this reader
  std::size_t height_ = 0;             // of the file being read
  const Diagnostics* limit_told_in_ = nullptr;  // the last file told it passes the object limit
};

}  // namespace engine
