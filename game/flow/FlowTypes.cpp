/*
 * Makes the flow's types known to the engine in a single call. Components need only their type,
 * while the two process-wide records also need a way to reach their instance and a way to reset
 * it.
 */
#include "game/flow/FlowTypes.h"

#include "game/flow/ActionHandler.h"
#include "game/flow/ActivityZone.h"
#include "game/flow/CinematiceSCeneController.h"
#include "game/flow/DisableControls.h"
#include "game/flow/EnvironmentSpawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTutorial.h"
#include "game/flow/GameplayMom.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMusic.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MomSelect.h"
#include "game/flow/Preferences.h"
#include "game/flow/Splash.h"
#include "game/flow/TestingScript.h"
#include "platform/core/RecordRegistry.h"

namespace game {

void RegisterFlowTypes() {
  using engine::TypeOf;
  // The results are dropped; the calls are made for their effect. There is one line per component
  // class, not per header: GameplayMom.h gives both MummySelected and NewPositionMom.
  TypeOf<LevelManager>();
  TypeOf<LevelObjectiveHandler>();
  TypeOf<ActivityZone>();
  TypeOf<CinematiceSCeneController>();
  TypeOf<TestingScript>();
  TypeOf<GameTutorial>();
  TypeOf<DisableControls>();
  TypeOf<EnvironmentSpawner>();
  TypeOf<ActionHandler>();
  TypeOf<SplashScript>();
  TypeOf<PrivacyPolicy>();
  TypeOf<TaptoPlayScript>();
  TypeOf<MainMenu>();
  TypeOf<ExitDialog>();
  TypeOf<RatingDialog>();
  TypeOf<BgSoundController>();
  TypeOf<LevelMusic>();
  TypeOf<LevelSelect>();
  TypeOf<camsmoothness>();
  TypeOf<MummySelected>();
  TypeOf<NewPositionMom>();
  // The getter hands the instance over as void*, which loses its type, so the TypeOf in the same
  // call must name the same class as the getter and the reset function.
  engine::RecordRegistry::Add(
      "GameManager", TypeOf<GameManager>(), [] { return static_cast<void*>(&GameManager::Instance()); },
      [] { GameManager::ResetInstance(); });
  engine::RecordRegistry::Add(
      "Preferences", TypeOf<Preferences>(), [] { return static_cast<void*>(&Preferences::Instance()); },
      [] { Preferences::ResetInstance(); });
}

}  // namespace game
