/*
 * Walks JSON values, declared types and live values side by side, with the type deciding how each
 * level is read: records and components by field name, lists by element number. Two walks cover a
 * whole JSON value, one to report bad field names and one to visit reference strings. The other
 * two follow a single dotted path, one through types alone and one through a live value as well,
 * and share Step so that both accept the same names and word their errors alike.
 */
#include "platform/scene/SceneFields.h"

#include <charconv>

#include "platform/core/Values.h"

namespace engine {
namespace {

std::string Join(const std::string& path, std::string_view part) {
  return path.empty() ? std::string(part) : path + "." + std::string(part);
}

bool HasFields(const TypeInfo& type) { return type.kind == ValueKind::Record || type.kind == ValueKind::Component; }

std::string RunTimeProblem(const TypeInfo& type, std::string_view field) {
  return type.name + "." + std::string(field) + " is run-time state, which scene and prefab files do not set";
}

// The whole part must be digits that fit the index: "2" passes, while "2x", "-1", an empty part
// and a number too large are refused. The end check is what catches "2x", since from_chars stops
// at the x without an error.
bool ReadIndex(std::string_view part, std::size_t& index) {
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
  return !part.empty() && ec == std::errc() && end == part.data() + part.size();
}

// One step of a dotted path: the field of a record, or the element type of a list.
const TypeInfo* Step(const TypeInfo& type, std::string_view part, const std::string& walked, std::string& error) {
  if (HasFields(type)) {
    const FieldInfo* field = type.FindField(part);
    if (field == nullptr) {
      error = type.name + " has no field \"" + std::string(part) + "\"";
    } else if (field->runTime) {
      error = RunTimeProblem(type, part);
    } else {
      return field->type;
    }
    return nullptr;
  }
  // The number is parsed just to prove that it is one. A type does not know how long a list is, so
  // the range is left to FieldValueAt.
  std::size_t index = 0;
  if (type.kind == ValueKind::List) {
    if (ReadIndex(part, index)) return type.element;
    error = walked + " is a list; \"" + std::string(part) + "\" is not an element number";
    return nullptr;
  }
  error = walked + " is " + type.name + ", which has no parts";
  return nullptr;
}

}  // namespace

void CheckFieldNames(const TypeInfo& type, const nlohmann::json& json, const std::string& field_path,
                     const FieldProblem& report) {
  if (HasFields(type) && json.is_object()) {
    for (const auto& [key, item] : json.items()) {
      const FieldInfo* field = type.FindField(key);
      if (field == nullptr) {
        report(Join(field_path, key), type.name + " has no field \"" + key + "\"");
      } else if (field->runTime) {
        report(Join(field_path, key), RunTimeProblem(type, key));
      } else {
        CheckFieldNames(*field->type, item, Join(field_path, key), report);
      }
    }
  } else if (type.kind == ValueKind::List && json.is_array()) {
    for (std::size_t i = 0; i < json.size(); ++i) {
      CheckFieldNames(*type.element, json[i], Join(field_path, std::to_string(i)), report);
    }
  }
}

// The visitor gets the string inside the JSON itself and may rewrite it in place. It must not add
// or remove keys or elements, because the loops here are still iterating over them.
void ForEachReference(const TypeInfo& type, nlohmann::json& json, const std::string& field_path,
                      const std::function<void(nlohmann::json& path, const std::string& field_path)>& visit) {
  switch (type.kind) {
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
      if (json.is_string()) visit(json, field_path);
      break;
    case ValueKind::Record:
    case ValueKind::Component:
      if (!json.is_object()) break;
      for (auto& [key, item] : json.items()) {
        // Keys that name no field are passed over in silence; CheckFieldNames is the walk that
        // reports them.
        const FieldInfo* field = type.FindField(key);
        if (field != nullptr && !field->runTime) ForEachReference(*field->type, item, Join(field_path, key), visit);
      }
      break;
    case ValueKind::List:
      if (!json.is_array()) break;
      for (std::size_t i = 0; i < json.size(); ++i) {
        ForEachReference(*type.element, json[i], Join(field_path, std::to_string(i)), visit);
      }
      break;
    default: break;
  }
}

// For "Levels.0.Objective" on LevelManager the type moves from the component to the list, to the
// list's element type, to the type of Objective. The text in walked grows alongside, so an error
// can say how far the path got, such as "LevelManager.Levels".
const TypeInfo* FieldTypeAt(const TypeInfo& type, std::string_view dotted, std::string& error) {
  const TypeInfo* at = &type;
  std::string walked = type.name;
  for (std::string_view part : SplitPath(dotted)) {
    at = Step(*at, part, walked, error);
    if (at == nullptr) return nullptr;
    walked = Join(walked, part);
  }
  return at;
}

void* FieldValueAt(const TypeInfo& type, void* value, std::string_view dotted, const TypeInfo*& leaf,
                   std::string& error) {
  const TypeInfo* at = &type;
  std::string walked = type.name;
  for (std::string_view part : SplitPath(dotted)) {
    // Step goes first because it vouches for the part: after it succeeds, ReadIndex below cannot
    // fail and FindField cannot return null.
    const TypeInfo* next = Step(*at, part, walked, error);
    if (next == nullptr) return nullptr;
    if (at->kind == ValueKind::List) {
      std::size_t index = 0;
      ReadIndex(part, index);
      const std::size_t size = at->listSize(value);
      if (index >= size) {
        error = walked + " has " + std::to_string(size) + " elements; there is no element " + std::string(part);
        return nullptr;
      }
      value = at->listAt(value, index);
    } else {
      value = at->FindField(part)->In(value);
    }
    at = next;
    walked = Join(walked, part);
  }
  leaf = at;
  return value;
}

}  // namespace engine
