#pragma once
// Dotted field paths ("LevelManager.Game_Elements.Timer_txt.text") from an object or a
// typed value to the one value they name, for scripts, inspectors and tools. A path
// starts with the component's or record's type and follows records, list elements (by
// index) and references: after a Ref<GameObject> comes an object property or a
// component type, after a component reference one of its fields or "enabled".
//
// Object properties are not declared fields: "active" (the object's own flag), "name",
// "tag", "layer", "position" (world) and "rotation" (world Euler angles, degrees).

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Values.h"

namespace engine {

class GameObject;
class Component;

// Where a path ends: a declared value in memory, or a property that has its own setter.
struct FieldSlot {
  enum class Kind { Value, Active, Name, Tag, Layer, Position, Rotation, Enabled };

  Kind kind = Kind::Value;
  const TypeInfo* type = nullptr;  // Value
  void* value = nullptr;           // Value
  GameObject* object = nullptr;    // object properties
  Component* component = nullptr;  // Enabled
  const FieldInfo* field = nullptr;  // Value: the field it is, whose rules a write keeps

  // References as object paths, floats in their shortest form (see ValueToJson).
  Json Read() const;
  // Properties go through their setters (SetActive, SetPosition ...). A problem is
  // reported through the context under `path`, and the part it concerns is left as it was.
  bool Write(const Json& json, const ReadContext& context, const std::string& path) const;
};

struct FieldLookup {
  std::optional<FieldSlot> slot;
  std::string error;  // when nothing was reached: which part failed and why
};

// From an object: the first part is an object property or one of its component types.
FieldLookup FindField(GameObject& object, std::string_view path);
// From a record (or a component seen as its own class): the first part is the type's name.
FieldLookup FindField(const TypeInfo& type, void* value, std::string_view path);

}  // namespace engine
