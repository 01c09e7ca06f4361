#pragma once
// Process-wide records (game state, saved progress) by name, with their field and method
// declarations, so scripts and tools reach them as they reach a component:
//   RecordRegistry::Add("GameManager", TypeOf<GameManager>(), [] { return &GameManager::Instance(); },
//                       [] { GameManager::ResetInstance(); });
// The instance is asked for on each use, so a record made on first access is made then.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace engine {

struct RecordEntry {
  std::string name;
  const TypeInfo* type = nullptr;
  std::function<void*()> instance;
  // Back to the state of a fresh process; hosts that play several runs in one process
  // call it before each run.
  std::function<void()> reset;
};

class RecordRegistry {
 public:
  // A second record of the same name replaces the first.
  static void Add(std::string name, const TypeInfo* type, std::function<void*()> instance,
                  std::function<void()> reset = {});
  static const RecordEntry* Find(std::string_view name);
  static void ResetAll();
};

}  // namespace engine
