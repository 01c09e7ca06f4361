/*
 * Keeps the one game state object and passes a finished objective on to the `LevelManager` of the
 * current world.
 */
#include "game/flow/GameManager.h"

#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

// Assigns over the existing object, so references from `Instance()` stay valid.
void GameManager::ResetInstance() { Instance() = GameManager{}; }

void GameManager::ObjectiveComplete() {
  LevelManager* level = engine::World::Exists() ? engine::World::Current().FindObjectOfType<LevelManager>() : nullptr;
  if (level == nullptr) {
    engine::Log::Error("ObjectiveComplete: no LevelManager in the loaded scene");
    return;
  }
  --level->Objectives;
  level->OnLevelCheck();
}

}  // namespace game
