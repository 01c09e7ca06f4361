#pragma once
// What a test of the shipped scenes starts from: every type registered, and the
// services, the application, the physics settings and the game's records as a fresh
// process has them.

#include "game/GameRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/host/EngineTypes.h"
#include "platform/physics/Physics.h"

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

}  // namespace game::test
