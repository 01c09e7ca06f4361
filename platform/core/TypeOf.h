#pragma once
// TypeOf<V>() describes a value type for the field system. Records and components
// describe themselves:
//
//   struct Level_Data {
//     static constexpr const char* kTypeName = "Level_Data";
//     Ref<GameObject> LevelObject;
//     int Objective = 0;
//     static void Describe(ClassBuilder<Level_Data>& c) {
//       c.Field("LevelObject", &Level_Data::LevelObject).Required();
//       c.Field("Objective", &Level_Data::Objective).Doc("objectives the level needs");
//     }
//   };
//
// Enumerations give their names through a function found by argument lookup:
//   EnumDescription DescribeEnum(BaseState) { return {"BaseState", {{"Idle", 0}, ...}}; }

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

struct EnumDescription {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};

template <class T>
class ClassBuilder;

template <class T>
const TypeInfo* TypeOf();

template <class T>
concept DescribedClass = requires(ClassBuilder<T>& builder) {
  { T::kTypeName } -> std::convertible_to<const char*>;
  T::Describe(builder);
};

// A field type that describes itself, such as AssetRef<A> (platform/core/AssetRef.h).
template <class T>
concept SelfDescribedValue = requires(TypeInfo& info) { T::DescribeValueType(info); };

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
  { DescribeEnum(e) } -> std::convertible_to<EnumDescription>;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
void BuildClass(TypeInfo& info);

template <class T>
void BuildType(TypeInfo& info) {
  if constexpr (std::is_same_v<T, bool>) {
    info.name = "bool";
    info.kind = ValueKind::Bool;
  } else if constexpr (std::is_same_v<T, int>) {
    info.name = "int";
    info.kind = ValueKind::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    info.name = "float";
    info.kind = ValueKind::Float;
  } else if constexpr (std::is_same_v<T, std::string>) {
    info.name = "string";
    info.kind = ValueKind::String;
  } else if constexpr (std::is_same_v<T, NullableText>) {
    info.name = "NullableText";
    info.kind = ValueKind::TextOrNull;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    info.name = "Vector2";
    info.kind = ValueKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    info.name = "Vector3";
    info.kind = ValueKind::Vector3;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    info.name = "Quaternion";
    info.kind = ValueKind::Quaternion;
  } else if constexpr (std::is_same_v<T, Color>) {
    info.name = "Color";
    info.kind = ValueKind::Color;
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      info.name = "GameObject";
      info.kind = ValueKind::ObjectRef;
    } else {
      info.kind = ValueKind::ComponentRef;
      info.target = TypeOf<Target>();
      info.name = Target::kTypeName;
    }
  } else if constexpr (IsVector<T>::value) {
    using Element = typename IsVector<T>::Element;
    info.kind = ValueKind::List;
    info.element = TypeOf<Element>();
    info.name = "List<" + info.element->name + ">";
    info.listSize = [](const void* list) { return static_cast<const T*>(list)->size(); };
    info.listAt = [](void* list, std::size_t i) -> void* { return &(*static_cast<T*>(list))[i]; };
    info.listResize = [](void* list, std::size_t n) { static_cast<T*>(list)->resize(n); };
  } else if constexpr (DescribedEnum<T>) {
    info.kind = ValueKind::Enum;
    EnumDescription description = DescribeEnum(T{});
    info.name = std::move(description.name);
    info.enumerators = std::move(description.values);
    info.enumGet = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
    info.enumSet = [](void* v, int value) { *static_cast<T*>(v) = static_cast<T>(value); };
  } else if constexpr (SelfDescribedValue<T>) {
    T::DescribeValueType(info);
  } else if constexpr (DescribedClass<T>) {
    BuildClass<T>(info);
  } else {
    static_assert(DescribedClass<T>, "a field's type must be a value, a Ref, a vector, an enum or a described class");
  }
}

}  // namespace detail

// One description per type, built on first use. Built in place so that a class
// whose fields refer back to it (a Ref to its own kind) sees the description.
template <class T>
const TypeInfo* TypeOf() {
  static TypeInfo info;
  static bool built = false;
  if (!built) {
    built = true;
    detail::BuildType<T>(info);
  }
  return &info;
}

}  // namespace engine

#include "platform/core/ClassBuilder.h"
