/*
 * Turns a dotted path into a FieldSlot, and reads or writes that slot as JSON. Both FindField
 * overloads start a Walker, which moves a Cursor part by part through objects, components and
 * values until the parts run out or a property ends the walk. A failure comes back as text with no
 * slot. A slot holds raw pointers, so it must be used while its target still exists. Declared
 * values are converted in place, while properties go through getters and setters.
 */
#include "platform/core/FieldPath.h"

#include <charconv>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
namespace {

struct Property {
  std::string_view name;
  FieldSlot::Kind kind;
};

constexpr Property kObjectProperties[] = {
    {"active", FieldSlot::Kind::Active},     {"name", FieldSlot::Kind::Name},
    {"tag", FieldSlot::Kind::Tag},           {"layer", FieldSlot::Kind::Layer},
    {"position", FieldSlot::Kind::Position}, {"rotation", FieldSlot::Kind::Rotation},
};

// Where the walk has got to. References stay values until a further part follows them,
// so that a path may end on the reference itself.
struct Cursor {
  // Says which members count: Object uses object, Component uses component, Value uses type and
  // value. The field member is set only when the value was reached as a declared field, so it
  // stays null for list elements and for a starting record.
  enum class At { Object, Component, Value };
  At at = At::Value;
  GameObject* object = nullptr;
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
  void* value = nullptr;
  const FieldInfo* field = nullptr;  // the field the value is, when it is one
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class Walker {
 public:
  // A Walker serves one Run, since done_, slot_ and error_ are never reset. The parts are views,
  // so the path's text must outlive the walk.
  explicit Walker(std::string_view path) : parts_(SplitPath(path)) {}

  // The caller passes in first the number of leading parts it has already matched. Empty parts are
  // refused before any step is taken, so "A..x" fails whatever A is.
  FieldLookup Run(Cursor cursor, std::size_t first) {
    for (std::string_view part : parts_) {
      if (part.empty()) return Fail("has an empty part");
    }
    for (std::size_t i = first; i < parts_.size(); ++i) {
      index_ = i;
      if (!Step(cursor, parts_[i])) return {std::nullopt, error_};
      if (done_) {
        // "position.x" is refused here, because "position" finishes the walk before the last part.
        if (i + 1 < parts_.size()) return Fail(Quoted(parts_[i]) + " is a property; nothing follows it");
        return {slot_, {}};
      }
    }
    if (cursor.at == Cursor::At::Component) {
      // The type's self turns the Component pointer into a pointer to the registered class, the
      // address that field offsets are measured from.
      const TypeInfo& type = cursor.component->Type();
      return {FieldSlot{FieldSlot::Kind::Value, &type, type.self(cursor.component)}, {}};
    }
    // A path that ends on a reference arrives here with the reference itself as the value, so a
    // write replaces the reference and does not touch its target.
    return {FieldSlot{FieldSlot::Kind::Value, cursor.type, cursor.value, nullptr, nullptr, cursor.field}, {}};
  }

 private:
  FieldLookup Fail(std::string message) const { return {std::nullopt, std::move(message)}; }

  // The parts walked so far, for messages.
  std::string Prefix() const {
    std::string text;
    for (std::size_t i = 0; i < index_; ++i) text += (i ? "." : "") + std::string(parts_[i]);
    return Quoted(text);
  }

  bool Error(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool Finish(FieldSlot slot) {
    slot_ = slot;
    done_ = true;
    return true;
  }

  bool Step(Cursor& cursor, std::string_view part) {
    switch (cursor.at) {
      case Cursor::At::Object: return StepObject(cursor, part);
      case Cursor::At::Component: return StepComponent(cursor, part);
      case Cursor::At::Value: return StepValue(cursor, part);
    }
    return false;
  }

  // Property names are tried before component types, so a component type called "name" or "layer"
  // could not be reached by a path.
  bool StepObject(Cursor& cursor, std::string_view part) {
    for (const Property& property : kObjectProperties) {
      if (property.name == part) return Finish({property.kind, nullptr, nullptr, cursor.object, nullptr});
    }
    const TypeInfo* type = TypeRegistry::Find(part);
    if (type == nullptr || type->kind != ValueKind::Component) {
      return Error(Quoted(part) + " is neither a component type nor an object property");
    }
    Component* component = cursor.object->GetComponent(*type);
    if (component == nullptr) return Error(Quoted(cursor.object->Path()) + " has no " + type->name);
    cursor = {Cursor::At::Component, nullptr, component, nullptr, nullptr};
    return true;
  }

  // Declared fields come first, so a field named "enabled" hides the component's own flag.
  bool StepComponent(Cursor& cursor, std::string_view part) {
    const TypeInfo& type = cursor.component->Type();
    if (const FieldInfo* field = type.FindField(part)) {
      cursor = {Cursor::At::Value, nullptr, nullptr, field->type, field->In(type.self(cursor.component)), field};
      return true;
    }
    if (part == "enabled") return Finish({FieldSlot::Kind::Enabled, nullptr, nullptr, nullptr, cursor.component});
    return Error(type.name + " has no field " + Quoted(part));
  }

  bool StepValue(Cursor& cursor, std::string_view part) {
    const TypeInfo& type = *cursor.type;
    switch (type.kind) {
      case ValueKind::Record:
      case ValueKind::Component:
        if (const FieldInfo* field = type.FindField(part)) {
          cursor = {Cursor::At::Value, nullptr, nullptr, field->type, field->In(cursor.value), field};
          return true;
        }
        return Error(type.name + " has no field " + Quoted(part));
      case ValueKind::List: {
        const std::size_t size = type.listSize(cursor.value);
        std::size_t index = 0;
        // The whole part must be consumed: "2" is an index, while "2x" stops early and "-1" does
        // not parse, because index is unsigned. A number too large for size_t sets ec and is
        // refused as well.
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
        if (ec != std::errc() || end != part.data() + part.size()) {
          return Error(Prefix() + " is a list; " + Quoted(part) + " is not an index");
        }
        if (index >= size) {
          return Error(Prefix() + " has " + std::to_string(size) + " elements; there is no " + Quoted(part));
        }
        cursor = {Cursor::At::Value, nullptr, nullptr, type.element, type.listAt(cursor.value, index)};
        return true;
      }
      case ValueKind::ObjectRef:
      case ValueKind::ComponentRef: {
        // A reference is resolved only when another part follows, and that same part is applied to
        // the target at once. In "A.target.position", with target an object reference, the second
        // part stops on the reference; the third resolves it and finishes on the property.
        void* target = HandleTable::Resolve(static_cast<const RefBase*>(cursor.value)->GetHandle());
        if (target == nullptr) return Error(Prefix() + " is empty");
        if (type.kind == ValueKind::ObjectRef) {
          cursor = {Cursor::At::Object, static_cast<GameObject*>(target), nullptr, nullptr, nullptr};
          return StepObject(cursor, part);
        }
        cursor = {Cursor::At::Component, nullptr, static_cast<Component*>(target), nullptr, nullptr};
        return StepComponent(cursor, part);
      }
      default: return Error(Prefix() + " is a " + type.name + "; nothing follows it");
    }
  }

  std::vector<std::string_view> parts_;
  std::size_t index_ = 0;
  std::string error_;
  FieldSlot slot_;
  bool done_ = false;
};

template <class T>
Json ToJson(const T& value) {
  return ValueToJson(*TypeOf<T>(), &value);
}

// Reads the JSON as a T first, so that a value that does not fit never reaches the setter.
template <class T, class Apply>
bool WriteAs(const Json& json, const ReadContext& context, const std::string& path, Apply apply) {
  T value{};
  if (!ValueFromJson(*TypeOf<T>(), &value, json, context, path)) return false;
  apply(value);
  return true;
}

}  // namespace

Json FieldSlot::Read() const {
  switch (kind) {
    case Kind::Value: return ValueToJson(*type, value);
    case Kind::Active: return object->ActiveSelf();
    case Kind::Name: return object->Name();
    case Kind::Tag: return object->Tag();
    case Kind::Layer: return object->Layer();
    case Kind::Position: return ToJson(object->GetTransform().Position());
    case Kind::Rotation: return ToJson(object->GetTransform().EulerAngles());
    case Kind::Enabled: return component->Enabled();
  }
  return nullptr;
}

bool FieldSlot::Write(const Json& json, const ReadContext& context, const std::string& path) const {
  switch (kind) {
    case Kind::Value: {
      if (field == nullptr || !field->check) return ValueFromJson(*type, value, json, context, path);
      // The rules a scene file keeps, so that a script cannot set what a file may not.
      const Json before = ValueToJson(*type, value);
      // The rule inspects the value in place, so the new one has to be written before it can be
      // judged, and the old one is kept as JSON to undo that. With a Positive() field holding 5,
      // writing -1 stores -1, gets "must be greater than 0", writes 5 back and reports the reason.
      if (!ValueFromJson(*type, value, json, context, path)) return false;
      const std::string reason = field->check(value);
      if (reason.empty()) return true;
      ValueFromJson(*type, value, before, context, path);
      context.error(path, reason);
      return false;
    }
    case Kind::Active: return WriteAs<bool>(json, context, path, [&](bool v) { object->SetActive(v); });
    case Kind::Name: {
      std::string name;
      if (!ValueFromJson(*TypeOf<std::string>(), &name, json, context, path)) return false;
      if (!GameObject::IsValidName(name)) {
        context.error(path, "an object's name must be text, not empty, without \"/\"");
        return false;
      }
      object->SetName(std::move(name));
      return true;
    }
    case Kind::Tag: {
      std::string tag;
      if (!ValueFromJson(*TypeOf<std::string>(), &tag, json, context, path)) return false;
      if (tag.empty()) {
        context.error(path, "a tag must be text, not empty");
        return false;
      }
      object->SetTag(std::move(tag));
      return true;
    }
    case Kind::Layer: return WriteAs<int>(json, context, path, [&](int v) { object->SetLayer(v); });
    case Kind::Position:
      return WriteAs<Vector3>(json, context, path, [&](const Vector3& v) { object->GetTransform().SetPosition(v); });
    case Kind::Rotation:
      return WriteAs<Vector3>(json, context, path, [&](const Vector3& v) { object->GetTransform().SetEulerAngles(v); });
    case Kind::Enabled: return WriteAs<bool>(json, context, path, [&](bool v) { component->SetEnabled(v); });
  }
  return false;
}

FieldLookup FindField(GameObject& object, std::string_view path) {
  return Walker(path).Run({Cursor::At::Object, &object, nullptr, nullptr, nullptr}, 0);
}

// The first part only names the type and moves nowhere, so the walk starts at part 1, and a path
// of just the type's name yields the whole record. The value must point at an object of that very
// type, because its fields are located relative to that address.
FieldLookup FindField(const TypeInfo& type, void* value, std::string_view path) {
  const std::string_view head = path.substr(0, path.find('.'));
  if (head != type.name) return {std::nullopt, "starts with " + Quoted(head) + ", not " + Quoted(type.name)};
  return Walker(path).Run({Cursor::At::Value, nullptr, nullptr, &type, value}, 1);
}

}  // namespace engine
