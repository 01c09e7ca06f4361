/*
 * Copies, writes and reads values in untyped memory by switching on the kind in their TypeInfo.
 * Records and lists call back into the same functions for their fields and elements, so one call
 * on a component covers the whole tree of values below it. Enums, lists and assets are reached
 * through the function pointers of their TypeInfo, the other kinds by a cast to the C++ type the
 * kind stands for. Reading reports problems through the context under a dotted path that grows
 * with each step down, and goes on with the remaining fields or items after one fails.
 */
#include "platform/core/Values.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
namespace {

// The cast is unchecked: T must be the type for which BuildType set the kind, so each case below
// has to name exactly that type.
template <class T>
T& As(void* value) {
  return *static_cast<T*>(value);
}
template <class T>
const T& As(const void* value) {
  return *static_cast<const T*>(value);
}

// "Levels" and "0" give "Levels.0"; an empty path gives the part alone, so a top-level field gets
// no leading dot.
std::string Join(const std::string& path, std::string_view part) {
  return path.empty() ? std::string(part) : path + "." + std::string(part);
}

// Reads [a, b, ...] of exactly `count` (or, when given, `alternative`) finite numbers. A
// list of the right form with a number no float holds says so in `beyond`.
bool ReadNumbers(const Json& json, std::size_t count, std::size_t alternative, float* out, std::size_t& read,
                 std::string& beyond) {
  // Kinds with a single permitted length pass it twice. `out` needs room for the larger count, and
  // its contents count only when the result is true.
  if (!json.is_array() || (json.size() != count && json.size() != alternative)) return false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (!json[i].is_number()) return false;
  }
  // A second loop, entered once every item is known to be a number: [1e300, "a"] is thus reported
  // as having the wrong form and not as out of range.
  for (std::size_t i = 0; i < json.size(); ++i) {
    const double v = json[i].get<double>();
    // Compared as doubles before the cast, because converting a double that lies beyond the range
    // of float is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
      beyond = "item " + std::to_string(i) + ", " + json[i].dump() + ", is beyond the range of a 32-bit number";
      return false;
    }
    out[i] = static_cast<float>(v);
  }
  read = json.size();
  return true;
}

Json Numbers(std::initializer_list<float> values) {
  Json array = Json::array();
  for (float v : values) array.push_back(ShortestFloat(v));
  return array;
}

// A binary search, so the pairs must be sorted by original with the same pointer order, std::less.
// Null means the original has no copy, and callers then leave the reference alone.
template <class T>
T* CopyOf(const std::vector<std::pair<const T*, T*>>& pairs, const T* original) {
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), original, [](const auto& pair, const T* key) {
    return std::less<const T*>{}(pair.first, key);
  });
  return it != pairs.end() && it->first == original ? it->second : nullptr;
}

}  // namespace

const char* JsonTypeName(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a fractional number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    default: return "something else";
  }
}

// Goes by way of text: to_chars writes the fewest digits that identify the float, and those digits
// are read back as a double. Widening 0.1f directly gives 0.10000000149011612, while the text
// "0.1" gives the double that prints as 0.1.
double ShortestFloat(float value) {
  // Infinities and NaN have no digits to shorten; nlohmann::json writes them as null.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double result = static_cast<double>(value);
  if (ec == std::errc()) std::from_chars(text, end, result);
  return result;
}

// The target must already be a constructed value of the type, since it is assigned to. With a null
// remap, or a null list inside it, references are copied unchanged.
void CopyValue(const TypeInfo& type, const void* source, void* target, const RefRemap* remap) {
  switch (type.kind) {
    case ValueKind::Bool: As<bool>(target) = As<bool>(source); break;
    case ValueKind::Int: As<int>(target) = As<int>(source); break;
    case ValueKind::Float: As<float>(target) = As<float>(source); break;
    case ValueKind::String: As<std::string>(target) = As<std::string>(source); break;
    case ValueKind::TextOrNull: As<NullableText>(target) = As<NullableText>(source); break;
    case ValueKind::Vector2: As<Vector2>(target) = As<Vector2>(source); break;
    case ValueKind::Vector3: As<Vector3>(target) = As<Vector3>(source); break;
    case ValueKind::Quaternion: As<Quaternion>(target) = As<Quaternion>(source); break;
    case ValueKind::Color: As<Color>(target) = As<Color>(source); break;
    // The size of the enum is not known here, so the value passes through int by way of the type's
    // own accessors.
    case ValueKind::Enum: type.enumSet(target, type.enumGet(source)); break;
    case ValueKind::ObjectRef: {
      auto ref = As<Ref<GameObject>>(source);
      if (remap && remap->objects) {
        if (GameObject* copy = CopyOf(*remap->objects, ref.Get())) ref = copy;
      }
      As<Ref<GameObject>>(target) = ref;
      break;
    }
    case ValueKind::ComponentRef: {
      // The class the reference points to is not known here, so it is handled as a RefBase and
      // redirected by handle.
      const auto& source_ref = As<RefBase>(source);
      RefBase ref = source_ref;
      if (remap && remap->components) {
        // An empty or stale reference resolves to null, which has no pair in the list, so the
        // handle is copied as it is.
        auto* component = static_cast<Component*>(HandleTable::Resolve(source_ref.GetHandle()));
        if (Component* copy = CopyOf(*remap->components, component)) ref.SetHandle(copy->GetHandle());
      }
      As<RefBase>(target) = ref;
      break;
    }
    case ValueKind::Asset: type.assetCopy(source, target); break;
    case ValueKind::Record:
    case ValueKind::Component: CopyFields(type, source, target, remap); break;
    case ValueKind::List: {
      const std::size_t size = type.listSize(source);
      // Resized before element addresses are taken, as a resize can move the storage. Elements are
      // then copied one by one, so references inside them are redirected too.
      type.listResize(target, size);
      for (std::size_t i = 0; i < size; ++i) {
        CopyValue(*type.element, type.listAt(const_cast<void*>(source), i), type.listAt(target, i), remap);
      }
      break;
    }
  }
}

void CopyFields(const TypeInfo& type, const void* source, void* target, const RefRemap* remap) {
  for (const FieldInfo& field : type.fields) {
    if (!field.runTime) CopyValue(*field.type, field.In(source), field.In(target), remap);
  }
}

Json ValueToJson(const TypeInfo& type, const void* value) {
  switch (type.kind) {
    case ValueKind::Bool: return As<bool>(value);
    case ValueKind::Int: return As<int>(value);
    case ValueKind::Float: return ShortestFloat(As<float>(value));
    case ValueKind::String: return As<std::string>(value);
    case ValueKind::TextOrNull: {
      const auto& text = As<NullableText>(value);
      if (!text) return nullptr;
      return *text;
    }
    case ValueKind::Vector2: {
      const auto& v = As<Vector2>(value);
      return Numbers({v.x, v.y});
    }
    case ValueKind::Vector3: {
      const auto& v = As<Vector3>(value);
      return Numbers({v.x, v.y, v.z});
    }
    case ValueKind::Quaternion: {
      const Vector3 e = As<Quaternion>(value).EulerAngles();
      return Numbers({e.x, e.y, e.z});
    }
    case ValueKind::Color: {
      const auto& c = As<Color>(value);
      return Numbers({c.r, c.g, c.b, c.a});
    }
    case ValueKind::Enum: {
      const int v = type.enumGet(value);
      // When two names share a number, the first declared is written. A number without a name is
      // written as the number itself.
      for (const auto& [name, number] : type.enumerators) {
        if (number == v) return name;
      }
      return v;
    }
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef: {
      // A reference whose object or component has been released resolves to null, so it is written
      // like an empty one.
      void* thing = HandleTable::Resolve(As<RefBase>(value).GetHandle());
      if (thing == nullptr) return nullptr;
      // The table returns an untyped pointer, so the kind must decide the cast. A component is
      // written as its owner's path; on reading, the class in the field's type picks the component
      // on that object.
      const GameObject* object = type.kind == ValueKind::ObjectRef
                                     ? static_cast<const GameObject*>(thing)
                                     : &static_cast<const Component*>(thing)->Owner();
      return object->Path();
    }
    case ValueKind::Asset: {
      const std::string& name = type.assetName(value);
      if (name.empty()) return nullptr;
      return name;
    }
    case ValueKind::Record:
    case ValueKind::Component: {
      Json object = Json::object();
      // Run-time fields are written as well, although CopyFields leaves them out.
      for (const FieldInfo& field : type.fields) object[field.name] = ValueToJson(*field.type, field.In(value));
      return object;
    }
    case ValueKind::List: {
      Json array = Json::array();
      const std::size_t size = type.listSize(value);
      for (std::size_t i = 0; i < size; ++i) {
        array.push_back(ValueToJson(*type.element, type.listAt(const_cast<void*>(value), i)));
      }
      return array;
    }
  }
  return nullptr;
}

// A false result can leave a partly changed value: the fields and items that could be read have
// been written.
bool ValueFromJson(const TypeInfo& type, void* value, const Json& json, const ReadContext& context,
                   const std::string& field_path) {
  auto fail = [&](const std::string& expected) {
    context.error(field_path, "expected " + expected + ", found " + JsonTypeName(json));
    return false;
  };
  float numbers[4] = {0, 0, 0, 1};
  std::size_t read = 0;
  std::string beyond;
  // `beyond` is filled only when the form was right. For a Vector2, [1, 1e300] gives "expected [x,
  // y]: item 1, 1e+300, is beyond ...", while [1] gives the plain message of `fail`.
  auto numbers_fail = [&](const std::string& expected) {
    if (beyond.empty()) return fail(expected);
    context.error(field_path, "expected " + expected + ": " + beyond);
    return false;
  };
  switch (type.kind) {
    case ValueKind::Bool:
      if (!json.is_boolean()) return fail("true or false");
      As<bool>(value) = json.get<bool>();
      return true;
    case ValueKind::Int: {
      if (!json.is_number()) return fail("a whole number");
      const double v = json.get<double>();
      // Judged as a double, which holds each 32-bit integer exactly: 3.0 is read as 3, 3.5 fails
      // the rounding test, and 2147483648 is refused before a cast that could not hold it.
      if (std::nearbyint(v) != v || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return fail("a whole number within 32 bits");
      }
      As<int>(value) = static_cast<int>(v);
      return true;
    }
    case ValueKind::Float: {
      if (!json.is_number()) return fail("a number");
      const double v = json.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        context.error(field_path, "expected a finite 32-bit number: " + json.dump() + " is beyond its range");
        return false;
      }
      As<float>(value) = static_cast<float>(v);
      return true;
    }
    case ValueKind::String:
      if (!json.is_string()) return fail("text");
      As<std::string>(value) = json.get<std::string>();
      return true;
    case ValueKind::TextOrNull:
      if (json.is_null()) {
        As<NullableText>(value).reset();
        return true;
      }
      if (!json.is_string()) return fail("text or null");
      As<NullableText>(value) = json.get<std::string>();
      return true;
    case ValueKind::Vector2:
      if (!ReadNumbers(json, 2, 2, numbers, read, beyond)) return numbers_fail("[x, y]");
      As<Vector2>(value) = {numbers[0], numbers[1]};
      return true;
    case ValueKind::Vector3:
      if (!ReadNumbers(json, 3, 3, numbers, read, beyond)) return numbers_fail("[x, y, z]");
      As<Vector3>(value) = {numbers[0], numbers[1], numbers[2]};
      return true;
    case ValueKind::Quaternion:
      if (!ReadNumbers(json, 3, 3, numbers, read, beyond)) return numbers_fail("Euler angles [x, y, z] in degrees");
      As<Quaternion>(value) = Quaternion::Euler(numbers[0], numbers[1], numbers[2]);
      return true;
    case ValueKind::Color:
      if (!ReadNumbers(json, 4, 3, numbers, read, beyond)) return numbers_fail("a colour [r, g, b] or [r, g, b, a]");
      // [1, 0, 0] sets `read` to 3 and so gets an alpha of 1.
      As<Color>(value) = {numbers[0], numbers[1], numbers[2], read == 4 ? numbers[3] : 1.0f};
      return true;
    case ValueKind::Enum: {
      // Only the exact name is accepted. A number or an unknown name drops through to the message,
      // which lists the names allowed.
      if (json.is_string()) {
        for (const auto& [name, number] : type.enumerators) {
          if (name == json.get<std::string>()) {
            type.enumSet(value, number);
            return true;
          }
        }
      }
      std::string names;
      for (const auto& [name, number] : type.enumerators) names += (names.empty() ? "" : ", ") + name;
      return fail("one of " + names);
    }
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef: {
      if (json.is_null()) {
        As<RefBase>(value).SetHandle({});
        return true;
      }
      if (!json.is_string()) return fail("an object path or null");
      const std::string path = json.get<std::string>();
      // The path is resolved at once, so the object named, and for a component reference its
      // component, must exist before this value is read.
      GameObject* object = context.resolve(path);
      if (object == nullptr) {
        context.error(field_path, "refers to \"" + path + "\", which does not exist");
        return false;
      }
      if (type.kind == ValueKind::ObjectRef) {
        As<RefBase>(value).SetHandle(object->GetHandle());
        return true;
      }
      Component* component = object->GetComponent(*type.target);
      if (component == nullptr) {
        context.error(field_path, "refers to \"" + path + "\", which has no " + type.target->name);
        return false;
      }
      As<RefBase>(value).SetHandle(component->GetHandle());
      return true;
    }
    case ValueKind::Asset: {
      if (!json.is_null() && !json.is_string()) return fail("the name of a file in " + type.assetFolder + "/, or null");
      std::vector<std::string> problems;
      // Null is passed as the empty name, which clears the reference. Each problem of the load is
      // reported under the path of this field.
      if (type.assetLoad(value, json.is_null() ? std::string() : json.get<std::string>(), context.asset_root, problems)) {
        return true;
      }
      for (const std::string& problem : problems) context.error(field_path, problem);
      return false;
    }
    case ValueKind::Record:
    case ValueKind::Component: {
      if (!json.is_object()) return fail("an object of " + type.name + " fields");
      bool ok = true;
      // Only keys present in the JSON are visited, so a field left out keeps the value it had. The
      // form alone is judged here: a field's `required`, `runTime` and `check` are not consulted.
      for (const auto& [key, item] : json.items()) {
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
          context.error(Join(field_path, key), type.name + " has no field \"" + key + "\"");
          ok = false;
          continue;
        }
        // The read stands before `&& ok` so that it still happens after an earlier failure; the
        // other way round, the first problem would hide the rest.
        ok = ValueFromJson(*field->type, field->In(value), item, context, Join(field_path, key)) && ok;
      }
      return ok;
    }
    case ValueKind::List: {
      if (!json.is_array()) return fail("a list");
      // The list takes the length of the JSON even if an item then fails. Surplus elements go, new
      // ones start from their defaults, and those already present keep whatever their item leaves
      // out.
      type.listResize(value, json.size());
      bool ok = true;
      for (std::size_t i = 0; i < json.size(); ++i) {
        ok = ValueFromJson(*type.element, type.listAt(value, i), json[i], context, Join(field_path, std::to_string(i))) && ok;
      }
      return ok;
    }
  }
  return false;
}

// The parts are views into `path`, whose text must outlive them. Empty parts are kept: "a..b"
// gives "a", "" and "b", and an empty path gives one empty part.
std::vector<std::string_view> SplitPath(std::string_view path, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // With `<=`, a separator at the very end still yields its last part: "a." leaves start at 2,
  // equal to the size, and adds "".
  while (start <= path.size()) {
    const std::size_t end = path.find(separator, start);
    parts.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace engine
