#pragma once
// A scene object: name, tag, physics layer, active flag, a transform (always its first
// component), further components and child objects. Objects are made and owned by the
// World; code holds them through pointers for the current frame or Ref<GameObject>
// across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SlabAllocator.h"
#include "platform/core/TypeInfo.h"

namespace engine {

class Transform;
class World;

class GameObject : public SlabAllocated {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  // What scene files and scripts accept as a name: not empty and without "/", which
  // separates the parts of a path.
  static bool IsValidName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; other values are refused with a warning

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  World& GetWorld() const { return *world_; }
  Handle GetHandle() const { return handle_; }
  std::uint64_t Sequence() const { return sequence_; }
  bool IsPersistent() const;
  bool IsDestroyQueued() const { return destroy_queued_; }

  GameObject* Parent() const { return parent_; }
  const SlabList<GameObject*>& Children() const { return children_; }
  // Whether an engine service that mirrors objects (physics) keeps something for this
  // object or one below it: only such objects' moves are listed for it, and its walks of
  // a moved subtree skip the branches without. A mark is never taken back (a stale one
  // costs a visit), and a marked object moved under another marks its new parents.
  bool MirroredBelow() const { return mirrored_below_; }
  void MarkMirrored();
  // The path from the scene root, "Root/Child/Grandchild".
  std::string Path() const;
  // A descendant by relative path ("Child/Grandchild"), active or not.
  GameObject* FindDescendant(std::string_view relative_path) const;

  const SlabList<std::unique_ptr<Component>>& Components() const { return components_; }
  Component* GetComponent(const TypeInfo& type) const;
  // Adds first the components the type requires that the object lacks, unless told not
  // to: scene building adds what a file lists, then what is still missing.
  Component* AddComponent(const TypeInfo& type, bool add_required = true);
  void AddRequiredComponents(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* AddComponent();
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;

  // Calls `method` on every component offering it, in component order. Returns whether
  // any did. A method that takes an argument gets it converted, or is skipped with a
  // warning when it cannot be.
  bool SendMessage(std::string_view method, const MethodArg& arg = {});

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;

  World* world_ = nullptr;
  Handle handle_;
  std::uint64_t sequence_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_queued_ = false;
  bool persistent_ = false;  // kept across scene loads (set on roots)
  bool released_ = false;    // destroyed; freed when the world's destroy pass ends
  bool mirrored_below_ = false;
  std::size_t slot_ = 0;     // its index in the world's list of objects
  GameObject* parent_ = nullptr;
  SlabList<GameObject*> children_;
  SlabList<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const GameObject* child : children_) {
    if (T* found = child->GetComponentInChildren<T>(include_inactive)) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine

#include "platform/core/TypeOf.h"

template <class T>
T* engine::GameObject::AddComponent() {
  return static_cast<T*>(static_cast<Component*>(AddComponent(*TypeOf<T>())));
}
