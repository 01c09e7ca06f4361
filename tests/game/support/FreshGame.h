#pragma once
// What a test of the shipped scenes starts from: every type registered, and the
// services, the application, the physics settings and the game's records as a fresh
// process has them; and the gameplay scene loaded with one level chosen.

#include "game/GameRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "platform/app/Application.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/World.h"
#include "platform/core/Services.h"
#include "platform/host/EngineTypes.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"

namespace game::test {

inline void StartFreshGame() {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  engine::Services::Reset();
  engine::Application::Reset();
  engine::Physics::ResetSettings();
  GameManager::ResetInstance();
  Preferences::ResetInstance();
}

// The shipped gameplay scene (4 in the build list) loaded now with `level` chosen; no
// frame has run. False with what went wrong in `problems`.
inline bool LoadShippedLevel(engine::World& world, int level, engine::Diagnostics& problems) {
  GameManager::Instance().CurrentLevel = level;
  engine::SceneManager& scenes = engine::SceneManager::Of(world);
  scenes.SetAssetRoot(MOMSDAY_ASSET_DIR);
  return scenes.LoadBuildList(problems) && scenes.LoadNow(4, problems);
}

}  // namespace game::test
