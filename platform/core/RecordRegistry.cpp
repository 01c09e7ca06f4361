/*
 * Keeps one process-wide list of records, searched linearly by name.
 */
#include "platform/core/RecordRegistry.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// The local static is built on first use, so Add also works from another file's static
// initializers.
std::vector<RecordEntry>& Entries() {
  static std::vector<RecordEntry> entries;
  return entries;
}

}  // namespace

void RecordRegistry::Add(std::string name, const TypeInfo* type, std::function<void*()> instance,
                         std::function<void()> reset) {
  std::vector<RecordEntry>& entries = Entries();
  RecordEntry entry{std::move(name), type, std::move(instance), std::move(reset)};
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const RecordEntry& e) { return e.name == entry.name; });
  if (it != entries.end()) {
    *it = std::move(entry);
  } else {
    entries.push_back(std::move(entry));
  }
}

const RecordEntry* RecordRegistry::Find(std::string_view name) {
  const std::vector<RecordEntry>& entries = Entries();
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const RecordEntry& e) { return e.name == name; });
  // Points into the vector, so a later Add that makes it grow invalidates the pointer.
  return it == entries.end() ? nullptr : &*it;
}

void RecordRegistry::ResetAll() {
  for (const RecordEntry& entry : Entries()) {
    // The reset is optional, and calling an empty std::function would throw.
    if (entry.reset) entry.reset();
  }
}

}  // namespace engine
