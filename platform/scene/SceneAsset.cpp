/*
 * Turns a tree of scene nodes into live objects in a world, in two passes. The first walks from
 * parent to child, makes each object with its placement and components, and notes which node and
 * entries they came from. The second goes through those notes, writes fields and then overrides
 * into the components, and checks the results against the rules of their types. Reference paths
 * are looked up among the roots just made, so component fields wait until the last object exists.
 * Problems go to the diagnostics and building carries on.
 */
#include "platform/scene/SceneAsset.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Values.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFields.h"
#include "platform/scene/SceneReader.h"

namespace engine {
namespace {

// What Create leaves for the second pass. The node and entry pointers lead into the asset's own
// vectors, so the asset must stay alive and unchanged while the Builder works.
struct Made {
  const SceneNode* node;
  GameObject* object;
  std::vector<std::pair<const SceneComponent*, Component*>> components;
};

class Builder {
 public:
  Builder(const SceneAsset& asset, World& world, Diagnostics& diagnostics)
      : asset_(asset), world_(world), diagnostics_(diagnostics) {}

  std::vector<GameObject*> Build() {
    for (const SceneNode& root : asset_.roots) roots_.push_back(Create(root, nullptr));
    // Every object exists now, so references in any direction resolve.
    for (const Made& made : made_) {
      for (const auto& [entry, component] : made.components) Fill(made, *entry, *component);
      CheckPlacement(made);
    }
    return roots_;
  }

 private:
  // Makes one node's object and then, by recursion, those of its children. A parent enters made_
  // before its children, so the second pass fills objects in the order the file lists them.
  GameObject* Create(const SceneNode& node, GameObject* parent) {
    GameObject* object = world_.CreateObject(node.name, parent);
    object->SetTag(node.tag);
    object->SetLayer(node.layer);
    Transform& transform = object->GetTransform();
    // A null placement means that no file set it, and the transform keeps what the new object came
    // with. A value that Read turns down is not applied either.
    if (!node.position.is_null()) {
      Vector3 position;
      if (Read(*TypeOf<Vector3>(), &position, node.position, object, "position", node.origin)) {
        transform.SetLocalPosition(position);
      }
    }
    if (!node.rotation.is_null()) {
      Quaternion rotation;
      if (Read(*TypeOf<Quaternion>(), &rotation, node.rotation, object, "rotation", node.origin)) {
        transform.SetLocalRotation(rotation);
      }
    }
    if (!node.scale.is_null()) {
      Vector3 scale;
      if (Read(*TypeOf<Vector3>(), &scale, node.scale, object, "scale", node.origin)) transform.SetLocalScale(scale);
    }
    if (!node.active) object->SetActive(false);
    Made made{&node, object, {}};
    for (const SceneComponent& entry : node.components) {
      const TypeInfo* type = TypeRegistry::Find(entry.type);
      if (type == nullptr || type->kind != ValueKind::Component) {
        diagnostics_.Add(node.origin, object->Path(), entry.type, "unknown component type \"" + entry.type + "\"");
        continue;
      }
      // An object already has its transform, so an entry for it refers to that one instead of
      // adding another.
      Component* component = type == TypeOf<Transform>() ? &transform : object->AddComponent(*type, false);
      component->SetEnabled(entry.enabled);
      made.components.emplace_back(&entry, component);
    }
    // This waits until the listed components are in place, so one that the node lists further down
    // is already on the object when an earlier one requires it.
    for (const auto& listed : made.components) object->AddRequiredComponents(listed.second->Type());
    made_.push_back(std::move(made));
    for (const SceneNode& child : node.children) Create(child, object);
    return object;
  }

  // Writes the fields first, then the overrides in order, and checks rules last. An override from
  // an outer file therefore replaces what an inner one set, and a value that broke a field rule
  // but was then overridden is not reported.
  void Fill(const Made& made, const SceneComponent& entry, Component& component) {
    const TypeInfo& type = component.Type();
    void* self = type.self(&component);
    // The type's name leads every field path reported: "LevelManager.Levels.0.Objective".
    Read(type, self, entry.fields, made.object, type.name, made.node->origin);
    for (const FieldOverride& override_value : entry.overrides) {
      const TypeInfo* leaf = nullptr;
      std::string error;
      // The path is followed in the live component after its fields were read. If they gave Levels
      // two elements, "Levels.2.Objective" is an error, and just this override is skipped.
      void* value = FieldValueAt(type, self, override_value.field, leaf, error);
      if (value == nullptr) {
        diagnostics_.Add(override_value.origin, made.object->Path(), type.name + "." + override_value.field, error);
        continue;
      }
      Read(*leaf, value, override_value.value, made.object, type.name + "." + override_value.field,
           override_value.origin);
    }
    CheckRules(made, entry, type, self, type.name);
    if (type.rule) {
      const std::string reason = type.rule(component);
      if (!reason.empty()) diagnostics_.Add(made.node->origin, made.object->Path(), type.name, reason);
    }
  }

  // The placement keys of a node are the transform's fields, under the same rules.
  void CheckPlacement(const Made& made) {
    // A node that lists a Transform had these fields checked by CheckRules in Fill; checking them
    // here too would report each problem twice.
    const auto listed = [](const auto& pair) { return pair.first->type == "Transform"; };
    if (std::any_of(made.components.begin(), made.components.end(), listed)) return;
    const Transform& transform = made.object->GetTransform();
    const void* self = TypeOf<Transform>()->self(const_cast<Transform*>(&transform));
    for (const FieldInfo& field : TypeOf<Transform>()->fields) {
      if (!field.check) continue;
      const std::string reason = field.check(field.In(self));
      if (!reason.empty()) diagnostics_.Add(made.node->origin, made.object->Path(), "Transform." + field.name, reason);
    }
  }

  // Values that break a rule of their field's declaration, reported against the file
  // that set them last.
  void CheckRules(const Made& made, const SceneComponent& entry, const TypeInfo& type, const void* value,
                  const std::string& path) {
    if (type.kind == ValueKind::List) {
      for (std::size_t i = 0; i < type.listSize(value); ++i) {
        CheckRules(made, entry, *type.element, type.listAt(const_cast<void*>(value), i), path + "." + std::to_string(i));
      }
      return;
    }
    if (type.kind != ValueKind::Record && type.kind != ValueKind::Component) return;
    for (const FieldInfo& field : type.fields) {
      const std::string field_path = path + "." + field.name;
      if (field.check) {
        const std::string reason = field.check(field.In(value));
        if (!reason.empty()) diagnostics_.Add(SetBy(made, entry, field_path), made.object->Path(), field_path, reason);
      }
      CheckRules(made, entry, *field.type, field.In(value), field_path);
    }
  }

  // Finds the file to blame for a value: that of the last override that set the field or something
  // around it, else the node's own. With overrides "Levels" and then "Levels.0", a problem at
  // "LevelManager.Levels.0.Objective" goes to the second one's file.
  static std::string SetBy(const Made& made, const SceneComponent& entry, const std::string& field_path) {
    const std::string type_name = field_path.substr(0, field_path.find('.'));
    for (auto it = entry.overrides.rbegin(); it != entry.overrides.rend(); ++it) {
      const std::string set = type_name + "." + it->field;
      // The added dot compares whole segments: "LevelManager.Levels.1" must not pass for the
      // setter of "LevelManager.Levels.10".
      if (field_path == set || field_path.starts_with(set + ".")) return it->origin;
    }
    return made.node->origin;
  }

  // The lambdas capture the arguments by reference, so the context must not outlive this call.
  bool Read(const TypeInfo& type, void* value, const nlohmann::json& json, GameObject* object,
            const std::string& field_path, const std::string& origin) {
    const ReadContext context{[this](std::string_view path) { return Resolve(path); },
                              [&](const std::string& field, const std::string& message) {
                                diagnostics_.Add(origin, object->Path(), field, message);
                              },
                              asset_.asset_root};
    return ValueFromJson(type, value, json, context, field_path);
  }

  // Only among the objects this build made: a scene's references never reach into
  // persistent objects of an earlier one.
  GameObject* Resolve(std::string_view path) const {
    // "Hall/Door/Hinge" splits into the root "Hall" and the rest, "Door/Hinge", which
    // FindDescendant follows from there. Without a slash the root itself is meant.
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->Name() != head) continue;
      return slash == std::string_view::npos ? root : root->FindDescendant(path.substr(slash + 1));
    }
    return nullptr;
  }

  const SceneAsset& asset_;
  World& world_;
  Diagnostics& diagnostics_;
  std::vector<GameObject*> roots_;
  std::vector<Made> made_;
};

}  // namespace

std::optional<SceneAsset> ReadSceneAsset(const std::filesystem::path& file, const std::filesystem::path& asset_root,
                                         Diagnostics& diagnostics) {
  std::optional<SceneAsset> asset = SceneReader(asset_root, diagnostics).Read(file);
  if (asset) asset->asset_root = asset_root.string();
  return asset;
}

std::vector<GameObject*> BuildSceneAsset(const SceneAsset& asset, World& world, Diagnostics& diagnostics) {
  return Builder(asset, world, diagnostics).Build();
}

}  // namespace engine
