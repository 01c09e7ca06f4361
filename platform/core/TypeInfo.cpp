/*
 * Finds declared fields and methods by exact name, scanning in declaration order, and fits a
 * loosely typed argument to the kind a method takes. A failed lookup or conversion is an empty
 * result, which the caller has to test.
 */
#include "platform/core/TypeInfo.h"

#include <cmath>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field_name) const {
  for (const FieldInfo& field : fields) {
    if (field.name == field_name) return &field;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method_name) const {
  for (const MethodInfo& method : methods) {
    if (method.name == method_name) return &method;
  }
  return nullptr;
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "text";
  }
  return "none";
}

std::optional<MethodArg> ConvertArg(const MethodArg& arg, ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      if (std::holds_alternative<std::monostate>(arg)) return arg;
      break;
    case ArgKind::Int:
      if (std::holds_alternative<int>(arg)) return arg;
      if (const float* f = std::get_if<float>(&arg)) {
        // 3.0 passes as 3, while 2.5 is refused. The limit is the largest float below 2^31, so the
        // cast cannot overflow.
        if (std::isfinite(*f) && std::nearbyint(*f) == *f && std::fabs(*f) < 2147483520.0f) {
          return MethodArg(static_cast<int>(*f));
        }
      }
      break;
    case ArgKind::Float:
      if (std::holds_alternative<float>(arg)) return arg;
      // A float holds whole numbers exactly only up to 2^24; larger ones may be rounded here.
      if (const int* i = std::get_if<int>(&arg)) return MethodArg(static_cast<float>(*i));
      break;
    case ArgKind::Bool:
      if (std::holds_alternative<bool>(arg)) return arg;
      break;
    case ArgKind::String:
      if (std::holds_alternative<std::string>(arg)) return arg;
      break;
  }
  return std::nullopt;
}

}  // namespace engine
