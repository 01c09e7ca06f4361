/*
 * Turns a press of the task button into a timed cutscene and a counted objective. Enabling the
 * zone subscribes it to the level's press signal and schedules its instruction, while trigger
 * contacts only raise the signal that offers or hides the button. The press starts a routine that
 * swaps the cameras, reports to GameManager and then activates the next zone, whose own OnEnable
 * subscribes it in turn.
 */
#include "game/flow/LevelObjectiveHandler.h"

#include "game/flow/CinematiceSCeneController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fade/ScreenFade.h"
#include "platform/physics/Collider.h"

namespace game {

engine::Signal<bool> LevelObjectiveHandler::onEnableActionButton;

namespace {

constexpr float kFadeSeconds = 2.5f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void LevelObjectiveHandler::OnEnable() {
  LevelManager::taskButtonPressed.Subscribe(*this, [this] { ButtonPressedNow(); });
  Invoke("showInfo", 2);
}

void LevelObjectiveHandler::OnDisable() { LevelManager::taskButtonPressed.Unsubscribe(*this); }

void LevelObjectiveHandler::OfferTaskButton(bool show) {
  engine::Log::Info(show ? "Button Show" : "Button Hide");
  onEnableActionButton.Raise(show);
}

void LevelObjectiveHandler::OnTriggerEnter(engine::Collider& other) {
  if (other.Owner().CompareTag("Player")) OfferTaskButton(true);
}

void LevelObjectiveHandler::OnTriggerExit(engine::Collider& other) {
  if (other.Owner().CompareTag("Player")) OfferTaskButton(false);
}

void LevelObjectiveHandler::showInfo() {
  // The flag is read when the delay ends, not when the call is scheduled.
  if (!showIntructions) return;
  if (LevelManager* level = GetWorld().FindObjectOfType<LevelManager>()) level->ShowInstructionForObjective(objectiveInfo);
}

void LevelObjectiveHandler::ButtonPressedNow() { StartRoutine(postButtonPressAction()); }

// The camera switches while the screen is covered; from the press to the objective
// counting takes 7.5 s of game time.
engine::Routine LevelObjectiveHandler::postButtonPressAction() {
  engine::ScreenFade::Instance().FadeOut(kFadeSeconds);
  // The wait outlasts the 2.5 s fade by half a second, so the screen is fully covered before the
  // cameras swap below.
  co_await engine::WaitForSeconds{3};

  engine::ScreenFade::Instance().FadeIn(kFadeSeconds);
  SetActive(currentObjectiveCinematiceScene, true);
  SetActive(mainCamera, false);
  co_await engine::WaitForSeconds{1.5f};

  if (auto* cutscene = GetWorld().FindObjectOfType<CinematiceSCeneController>()) cutscene->dummyCharacterAnimation();
  SetActive(dummyItemInHands, true);
  co_await engine::WaitForSeconds{3};

  GameManager::Instance().ObjectiveComplete();
  co_await engine::WaitForSeconds{waitBeforeNextObjectiveActive};

  // The last zone leaves its cutscene on screen under the level's end panel.
  if (!nextObjective) co_return;
  SetActive(mainCamera, true);
  SetActive(currentObjectiveCinematiceScene, false);
  nextObjective->SetActive(true);
  // This comes last because switching off the owner also disables this component, and OnDisable
  // then unsubscribes it, leaving later presses to the next zone.
  Owner().SetActive(false);
}

}  // namespace game
