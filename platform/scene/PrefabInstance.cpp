/*
 * Adjusts and searches the node tree of an expanded prefab before objects are built from it. Both
 * functions work on the nodes in place, so FindNode returns a pointer into the caller's tree.
 */
#include "platform/scene/PrefabInstance.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/Values.h"
#include "platform/scene/SceneFields.h"

namespace engine {

void RebaseReferences(SceneNode& node, const std::string& old_root, const std::string& new_base) {
  auto rebase = [&](nlohmann::json& reference, const std::string&) {
    const std::string path = reference.get<std::string>();
    // The whole first segment is compared. With "Door" rebased to "Hall/Door2", "Door/Hinge"
    // becomes "Hall/Door2/Hinge" and "Door" becomes "Hall/Door2", while "Doorway/Hinge" stays.
    const std::size_t slash = path.find('/');
    // Paths leaving the prefab were reported when it was read.
    if (path.substr(0, slash) != old_root) return;
    reference = new_base + (slash == std::string::npos ? "" : path.substr(slash));
  };
  for (SceneComponent& component : node.components) {
    const TypeInfo* type = TypeRegistry::Find(component.type);
    if (type == nullptr) continue;
    ForEachReference(*type, component.fields, "", rebase);
    for (FieldOverride& override_value : component.overrides) {
      std::string error;
      // An override holds a bare value, so its type has to be looked up by field path; one whose
      // path does not resolve is left as it is.
      if (const TypeInfo* leaf = FieldTypeAt(*type, override_value.field, error)) {
        ForEachReference(*leaf, override_value.value, "", rebase);
      }
    }
  }
  for (SceneNode& child : node.children) RebaseReferences(child, old_root, new_base);
}

SceneNode* FindNode(SceneNode& root, std::string_view relative_path) {
  SceneNode* at = &root;
  if (relative_path.empty()) return at;
  for (std::string_view name : SplitPath(relative_path, '/')) {
    SceneNode* next = nullptr;
    for (SceneNode& child : at->children) {
      if (child.name == name) next = &child;
    }
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at;
}

}  // namespace engine
