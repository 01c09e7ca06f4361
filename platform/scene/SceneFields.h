#pragma once
// Walks over field values as scene files write them, guided by the declared types:
// checking field names before anything is built, finding the reference paths a prefab
// instance rewrites, and following dotted field paths ("Levels.0.Objective") that
// overrides name.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"

namespace engine {

using FieldProblem = std::function<void(const std::string& field_path, const std::string& message)>;

// Reports every key that names no field or a run-time one, in records nested at any
// depth. Values of the wrong shape are left alone: building reports those.
void CheckFieldNames(const TypeInfo& type, const nlohmann::json& json, const std::string& field_path,
                     const FieldProblem& report);

// Calls `visit` with every reference path (a string where an object or component is
// expected) in `json` read as `type`; run-time fields are not read, so not visited.
void ForEachReference(const TypeInfo& type, nlohmann::json& json, const std::string& field_path,
                      const std::function<void(nlohmann::json& path, const std::string& field_path)>& visit);

// The declared type at a dotted path below a record or component class; list elements
// are named by number. Nothing, with `error` set, when the path names no field or passes
// a run-time one, which files cannot reach.
const TypeInfo* FieldTypeAt(const TypeInfo& type, std::string_view dotted, std::string& error);

// The value at a dotted path inside a live record or component, with its type in `leaf`.
// Unlike FieldTypeAt it also checks list indices against the list's length.
void* FieldValueAt(const TypeInfo& type, void* value, std::string_view dotted, const TypeInfo*& leaf,
                   std::string& error);

}  // namespace engine
