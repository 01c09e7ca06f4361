/*
 * Runs one touch activity as a zone of a level. While enabled it listens for the task button; a
 * press opens a copy of the board, and the board's end closes that copy, counts the objective and
 * switches on the next zone. The shared state is openBoard: while it is set no second copy opens
 * and the trigger leaves the button alone, and while it is empty closing and completing do
 * nothing.
 */
#include "game/flow/ActivityZone.h"

#include "game/flow/DisableControls.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

void ActivityZone::OnEnable() {
  LevelManager::taskButtonPressed.Subscribe(*this, [this] { OpenBoard(); });
  Invoke("showInfo", 2);
}

void ActivityZone::OnDisable() { LevelManager::taskButtonPressed.Unsubscribe(*this); }

void ActivityZone::OnTriggerEnter(engine::Collider& other) {
  if (other.Owner().CompareTag("Player") && !openBoard) LevelObjectiveHandler::OfferTaskButton(true);
}

void ActivityZone::OnTriggerExit(engine::Collider& other) {
  if (other.Owner().CompareTag("Player") && !openBoard) LevelObjectiveHandler::OfferTaskButton(false);
}

void ActivityZone::showInfo() {
  if (!showIntructions) return;
  if (LevelManager* level = GetWorld().FindObjectOfType<LevelManager>()) level->ShowInstructionForObjective(objectiveInfo);
}

void ActivityZone::OpenBoard() {
  if (openBoard || !board) return;
  openBoard = GetWorld().Instantiate(*board, board->Parent());
  openBoard->SetActive(true);
  for (const auto& object : hiddenOnBoard) {
    if (object) object->SetActive(false);
  }
}

// The board's DisableControls gives back what it took when it started.
void ActivityZone::CloseBoard() {
  if (!openBoard) return;
  // This has to come before Destroy, because the component that returns the hero's camera and
  // controls sits on the copy itself.
  if (auto* controls = openBoard->GetComponentInChildren<DisableControls>(true)) controls->GiveBack();
  for (const auto& object : hiddenOnBoard) {
    if (object) object->SetActive(true);
  }
  GetWorld().Destroy(openBoard.Get());
  openBoard = nullptr;
}

void ActivityZone::BoardComplete() {
  if (!openBoard) return;
  // Closing first empties openBoard, so a repeated call stops at the guard above and the objective
  // is counted once per opened board.
  CloseBoard();
  GameManager::Instance().ObjectiveComplete();
  if (nextObjective) nextObjective->SetActive(true);
  Owner().SetActive(false);
}

}  // namespace game
