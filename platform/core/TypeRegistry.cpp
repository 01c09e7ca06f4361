/*
 * Keeps pointers to type descriptions, not copies, in registration order and by name. Lists of
 * derived components are worked out on first request and cached until the next new type.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace engine {
namespace {

struct Registry {
  std::vector<const TypeInfo*> all;
  std::map<std::string, const TypeInfo*, std::less<>> by_name;
  std::map<const TypeInfo*, std::vector<const TypeInfo*>> derived;
};

// Built on the first call, so types can register during static initialisation, whatever the order
// of files.
Registry& Get() {
  static Registry registry;
  return registry;
}

}  // namespace

void TypeRegistry::Add(const TypeInfo* type) {
  Registry& r = Get();
  // The first type under a name wins; later ones are ignored.
  if (!r.by_name.emplace(type->name, type).second) return;
  r.all.push_back(type);
  // The new type may belong in a cached list. This also invalidates references that
  // ComponentsDerivedFrom returned earlier.
  r.derived.clear();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  const Registry& r = Get();
  const auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return Get().all; }

const std::vector<const TypeInfo*>& TypeRegistry::ComponentsDerivedFrom(const TypeInfo* base) {
  Registry& r = Get();
  auto [it, inserted] = r.derived.try_emplace(base);
  if (inserted) {
    for (const TypeInfo* type : r.all) {
      if (type->kind == ValueKind::Component && base->isInstance(type->prototype)) it->second.push_back(type);
    }
    // A base that was never registered still belongs in its own list.
    if (std::find(it->second.begin(), it->second.end(), base) == it->second.end()) it->second.push_back(base);
  }
  return it->second;
}

}  // namespace engine
