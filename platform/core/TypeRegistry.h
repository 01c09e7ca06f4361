#pragma once
// Component and record classes by name, for scene files and scripts.

#include <string_view>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace engine {

class TypeRegistry {
 public:
  static void Add(const TypeInfo* type);
  static const TypeInfo* Find(std::string_view name);
  static const std::vector<const TypeInfo*>& All();
  // Every registered component class that is `base` or derives from it.
  static const std::vector<const TypeInfo*>& ComponentsDerivedFrom(const TypeInfo* base);
};

}  // namespace engine
