/*
 * Changes an object's own fields and tells its world about each real change, searches its
 * components and children, and delivers messages by method name. The setters store the new value
 * before they notify, so the world's handler sees the object in its new state and gets the old
 * name or tag as an argument.
 */
#include "platform/core/GameObject.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  // Setting the same name again returns early, so the world is told only of real changes.
  if (name == name_) return;
  std::string old = std::exchange(name_, std::move(name));
  world_->OnNameChanged(*this, old);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  world_->OnTagChanged(*this, old);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Layer " + std::to_string(layer) + " for \"" + name_ + "\" is outside 0..31; kept " +
                 std::to_string(layer_));
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  world_->OnLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  // Only the object's own flag changes here; active_in_hierarchy_ is not touched by this method.
  active_self_ = active;
  world_->OnActiveChanged(*this);
}

void GameObject::MarkMirrored() { world_->MarkMirrored(*this); }

// Only the root's flag counts, so one set on a child has no effect while it has a parent.
bool GameObject::IsPersistent() const {
  const GameObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->persistent_;
}

std::string GameObject::Path() const {
  if (parent_ == nullptr) return name_;
  return parent_->Path() + "/" + name_;
}

GameObject* GameObject::FindDescendant(std::string_view relative_path) const {
  if (relative_path.empty()) return nullptr;
  const std::size_t slash = relative_path.find('/');
  // Without a slash the whole path is the head. "A/B" gives "A" here and searches that child for
  // "B"; "A/" finds nothing, because the rest is empty.
  const std::string_view head = relative_path.substr(0, slash);
  for (GameObject* child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string_view::npos) return child;
    // Several children may share a name: take the first whose subtree has the rest.
    if (GameObject* found = child->FindDescendant(relative_path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& component : components_) {
    if (type.isInstance(component.get())) return component.get();
  }
  return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type, bool add_required) {
  if (type.kind != ValueKind::Component || !type.create) {
    Log::Error("\"" + type.name + "\" is not a component type");
    return nullptr;
  }
  // Requirements are attached first, so they come before this component in the component order
  // that SendMessage and GetComponent follow.
  if (add_required) AddRequiredComponents(type);
  return world_->AttachComponent(*this, type.create(), type);
}

void GameObject::AddRequiredComponents(const TypeInfo& type) {
  for (const TypeInfo* required : type.requiredComponents) {
    // Looked up afresh for each entry, since adding one requirement may already have brought in a
    // later one.
    if (GetComponent(*required) == nullptr) AddComponent(*required);
  }
}

bool GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
  bool delivered = false;
  // A receiver may add components; walk the ones there now, by handle.
  std::vector<Handle> receivers;
  for (const auto& component : components_) receivers.push_back(component->GetHandle());
  for (Handle handle : receivers) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(handle));
    // An earlier receiver may have destroyed this component; its handle then resolves to null.
    if (component == nullptr) continue;
    const MethodInfo* info = component->Type().FindMethod(method);
    if (info == nullptr) continue;
    // Converted separately for each receiver, because components may declare the same method name
    // with different argument kinds.
    const std::optional<MethodArg> converted = ConvertArg(arg, info->arg);
    if (!converted) {
      Log::Warning("\"" + std::string(method) + "\" of " + component->Type().name + " takes " +
                   ArgKindName(info->arg) + "; the message was not delivered to it");
      continue;
    }
    info->invoke(*component, *converted);
    delivered = true;
  }
  return delivered;
}

}  // namespace engine
