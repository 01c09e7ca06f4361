#pragma once
// What instancing a prefab does to its expanded nodes: moving its reference paths from
// the prefab's terms (starting with its root's name) to where the instance stands, and
// finding the node an override names.

#include <string>
#include <string_view>

#include "platform/scene/SceneAsset.h"

namespace engine {

// Every reference whose first segment is `old_root` gets `new_base` in its place,
// in the fields and overrides of `node` and all its descendants.
void RebaseReferences(SceneNode& node, const std::string& old_root, const std::string& new_base);

// The descendant at "Child/Grandchild" below `root`; `root` itself for an empty path.
SceneNode* FindNode(SceneNode& root, std::string_view relative_path);

}  // namespace engine
