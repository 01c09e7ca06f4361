#pragma once
// Scene 4 with one level chosen, loaded as a host starts it: the types registered, the
// services, the application, the physics settings and the game's records fresh, then the
// project's physics settings and the scene. No frame has run yet.

#include <memory>
#include <sstream>

#include "game/GameRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/EngineTypes.h"
#include "platform/host/GameSession.h"
#include "platform/physics/Physics.h"

namespace bench {

inline bool LoadShippedLevel(engine::World& world, int level) {
  engine::Log::SetEcho(false);
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::Services::Reset();
  engine::Application::Reset();
  engine::Physics::ResetSettings();
  game::GameManager::ResetInstance();
  game::Preferences::ResetInstance();
  game::GameManager::Instance().CurrentLevel = level;
  std::ostringstream problems;
  engine::RunOptions options;
  options.scene_index = 4;
  options.err = &problems;
  return engine::LoadStartScene(options, world);
}

// The world gone first, then what outlives it.
inline void UnloadShippedLevel(std::unique_ptr<engine::World>& world) {
  world.reset();
  game::GameManager::ResetInstance();
  game::Preferences::ResetInstance();
  engine::Services::Reset();
}

}  // namespace bench
