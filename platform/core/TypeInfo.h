#pragma once
// What the engine knows of a type: the value kinds that fields can hold, and for
// records and components their declared fields and callable methods. Scene loading,
// copying, inspection and validation all walk this one description.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;
struct TypeInfo;

// A text that may be absent, distinct from the empty text.
using NullableText = std::optional<std::string>;

enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  TextOrNull,  // NullableText: text, or none, written as JSON null
  Vector2,
  Vector3,
  Quaternion,  // written and read as Euler angles in degrees
  Color,
  Enum,
  ObjectRef,     // Ref<GameObject>
  ComponentRef,  // Ref<T>, T a component class
  Record,        // a plain struct with declared fields
  List,          // std::vector of any of these
  Asset,         // AssetRef<A>: an asset file named by its name ("baseC")
  Component,     // a component class (only as the type of a component, never of a field)
};

struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  std::ptrdiff_t offset = 0;  // from the start of the owning record or component class
  bool required = false;      // an empty reference here is a level-design error
  std::string doc;            // one line: meaning, unit
  // A rule the value must keep (sizes above 0 ...): the reason it breaks it, or "".
  // Building a scene or prefab refuses a value that breaks it.
  std::function<std::string(const void* value)> check;
  bool assetFile = false;  // text naming a file under the asset folder that must exist
  // State the game keeps while it runs: scripts inspect and set it, but scene and prefab
  // files may not, and copies start it from the default.
  bool runTime = false;

  void* In(void* owner) const { return static_cast<char*>(owner) + offset; }
  const void* In(const void* owner) const { return static_cast<const char*>(owner) + offset; }
};

// A method argument as it comes from a script, a button binding or a delayed call.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> invoke;  // components
  std::function<void(void*, const MethodArg&)> invokeRecord;  // records, on the record in memory
};

// Which engine callbacks a component class overrides; only those are walked.
enum CallbackBit : std::uint32_t {
  kCallbackUpdate = 1u << 0,
  kCallbackFixedUpdate = 1u << 1,
  kCallbackLateUpdate = 1u << 2,
  kCallbackPointer = 1u << 3,  // any of the pointer callbacks: the class takes pointer events
};

struct TypeInfo {
  std::string name;
  ValueKind kind = ValueKind::Int;

  // Records and components.
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::shared_ptr<const void> defaults;  // a default-constructed instance

  // Components.
  std::function<std::unique_ptr<Component>()> create;
  const Component* prototype = nullptr;  // the defaults, seen as a component
  void* (*self)(Component*) = nullptr;  // the component as its own class, for field offsets
  bool (*isInstance)(const Component*) = nullptr;
  std::uint32_t callbacks = 0;
  bool hidden = false;  // engine-made, never written in scene files (the transform is)
  // Components the class needs on its object; adding it adds those that are missing.
  std::vector<const TypeInfo*> requiredComponents;
  // A rule over the whole component on its object, checked once a scene is built: the
  // reason it is broken, or "".
  std::function<std::string(const Component&)> rule;

  // Lists.
  const TypeInfo* element = nullptr;
  std::size_t (*listSize)(const void*) = nullptr;
  void* (*listAt)(void*, std::size_t) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;

  // Component references: the class referred to.
  const TypeInfo* target = nullptr;

  // Assets: the folder of the asset root their files live in, the name a reference
  // holds ("" when empty), loading by name (an empty name clears; false with the
  // problems when the file is missing or broken), and copying.
  std::string assetFolder;
  const std::string& (*assetName)(const void*) = nullptr;
  bool (*assetLoad)(void*, const std::string& name, const std::string& asset_root,
                    std::vector<std::string>& problems) = nullptr;
  void (*assetCopy)(const void*, void*) = nullptr;

  // Enumerations.
  std::vector<std::pair<std::string, int>> enumerators;
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;

  const FieldInfo* FindField(std::string_view field_name) const;
  const MethodInfo* FindMethod(std::string_view method_name) const;
  const void* Defaults() const { return defaults.get(); }
};

const char* ArgKindName(ArgKind kind);

// The argument as the method's kind wants it: ints widen to floats, integral floats
// narrow to ints; anything else does not fit.
std::optional<MethodArg> ConvertArg(const MethodArg& arg, ArgKind kind);

}  // namespace engine
