/*
 * Plain settings for one level, filled in the editor through Describe; LevelManager reads an entry
 * when its level begins and copies the counters it will change.
 */
#pragma once
// One level of the game as designers fill it in the level controller's list.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"

namespace game {

struct Level_Data {
  static constexpr const char* kTypeName = "Level_Data";
  static void Describe(engine::ClassBuilder<Level_Data>& c) {
    c.Field("LevelObject", &Level_Data::LevelObject).Required().Doc("root of the level's objects, inactive until it starts");
    c.Field("SpawnPoint", &Level_Data::SpawnPoint).Required().Doc("where the player character starts");
    c.Field("Objective", &Level_Data::Objective).Doc("objectives the level needs");
    c.Field("isTimeBased", &Level_Data::isTimeBased).Doc("the level runs a countdown");
    c.Field("LevelTime", &Level_Data::LevelTime).Doc("countdown length, seconds (whole seconds)");
    c.Field("Instruction", &Level_Data::Instruction).Doc("shown when the level starts");
  }

  engine::Ref<engine::GameObject> LevelObject;
  engine::Ref<engine::Transform> SpawnPoint;
  // The starting count; the level is complete when the running copy is down to 0.
  int Objective = 0;
  bool isTimeBased = false;
  // Counted down in steps of 1 and lost at exactly 0, hence the whole seconds. Ignored unless
  // isTimeBased is set.
  float LevelTime = 0;
  std::string Instruction;
};

}  // namespace game
