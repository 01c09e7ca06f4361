#pragma once
// The game state of the running app: which level is to be played and how the running
// level stands. Memory only, made on first access, kept across scene loads.

#include "platform/core/TypeOf.h"

namespace game {

class GameManager {
 public:
  static constexpr const char* kTypeName = "GameManager";
  static void Describe(engine::ClassBuilder<GameManager>& c) {
    c.Field("CurrentLevel", &GameManager::CurrentLevel).Doc("level to play, 1-based");
    c.Field("GameStatus", &GameManager::GameStatus).Doc("\"Loose\" once the countdown ran out; null while the level runs");
    c.Field("SessionStatus", &GameManager::SessionStatus).Doc("1 once a level was chosen");
    c.Field("MummySelected", &GameManager::MummySelected).Doc("the mom shown on the selection screen, 1..3; 0 before");
    c.Method("ObjectiveComplete", &GameManager::ObjectiveComplete);
  }

  static constexpr const char* kLoose = "Loose";

  static GameManager& Instance();
  // A fresh process's state, for hosts that play several runs in one process.
  static void ResetInstance();

  int CurrentLevel = 1;
  engine::NullableText GameStatus;
  int SessionStatus = 0;
  int MummySelected = 0;

  bool IsLost() const { return GameStatus == kLoose; }

  // One objective of the running level is done: the level controller's count goes down
  // (past 0 if called too often) and it checks whether the level has ended.
  void ObjectiveComplete();
};

}  // namespace game
