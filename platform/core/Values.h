#pragma once
// Walking declared values without knowing their C++ types: copying (with references
// redirected into a copied hierarchy), reading from and writing to JSON, and following
// dotted field paths. Scene files, spawning, inspection and scripts all come here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"

namespace engine {

class GameObject;
class Component;

using Json = nlohmann::json;

// Where the references of a copied hierarchy go; references to anything outside stay.
// Each list pairs an original with its copy, sorted by the original's address.
struct RefRemap {
  const std::vector<std::pair<const GameObject*, GameObject*>>* objects = nullptr;
  const std::vector<std::pair<const Component*, Component*>>* components = nullptr;
};

void CopyValue(const TypeInfo& type, const void* source, void* target, const RefRemap* remap);
// Every declared field of a record or component class but the run-time ones, which the
// target keeps as they are.
void CopyFields(const TypeInfo& type, const void* source, void* target, const RefRemap* remap);

// References are written as the object's path ("Root/Child"), empty ones as null;
// assets as their name or null; an absent NullableText as null; quaternions as Euler
// angles; floats in the shortest form that reads back the same.
Json ValueToJson(const TypeInfo& type, const void* value);
// "a boolean", "text", "a list" ...: what a JSON value is, for messages.
const char* JsonTypeName(const Json& json);
// A float as the JSON number with the fewest digits that reads back to it.
double ShortestFloat(float value);

struct ReadContext {
  // Finds the object a reference path names, or nullptr.
  std::function<GameObject*(std::string_view path)> resolve;
  // Reports a problem with the value at `field_path` ("LevelManager.Levels.0.Objective").
  std::function<void(const std::string& field_path, const std::string& message)> error;
  // Where asset names ("baseC") are looked up; empty means the game's asset folder.
  std::string asset_root = {};
};

// Reads `json` into the value; on a problem it reports through the context and leaves
// that part of the value as it was. Returns whether everything was read.
bool ValueFromJson(const TypeInfo& type, void* value, const Json& json, const ReadContext& context,
                   const std::string& field_path);

std::vector<std::string_view> SplitPath(std::string_view path, char separator = '.');

}  // namespace engine
