#pragma once
// The actions every scenario script has, and the way scripts name objects. Actions
// that other services add (input, ...) use the same targets and words.

#include <optional>
#include <string>

#include "platform/script/ScenarioScript.h"

namespace engine {

class Component;
class GameObject;
struct TypeInfo;

// "type:Component", "tag:Tag", "name:ObjectName": the first match among the objects
// active in the hierarchy; "path:Root/Child": any object, active or not;
// "record:Name": a process-wide record of the RecordRegistry.
struct ScenarioTarget {
  enum class Kind { Type, Tag, Name, Path, Record };
  Kind kind = Kind::Name;
  std::string value;    // after the prefix
  std::string written;  // as in the script, for the trace
};

std::optional<ScenarioTarget> ParseTarget(const ScriptWord& word, std::string& error);

struct FoundTarget {
  GameObject* object = nullptr;
  Component* component = nullptr;  // the component a type: target matched
  void* record = nullptr;          // a record: target, seen as its own class
  const TypeInfo* recordType = nullptr;
};

FoundTarget FindTarget(const World& world, const ScenarioTarget& target);

// A "missing" trace event: the target, and the field or method (`what`) that matched nothing.
void TraceMissing(ScenarioContext& context, const ScenarioTarget& target, const char* what = nullptr,
                  const std::string& name = {});

// wait, frames, load, timescale, call, set, place, inspect.
void AddBuiltinActions(ActionRegistry& actions);

}  // namespace engine
