/*
 * Steps through the messages with two fields: `x` is the number awaited and `nextMsg` says whether
 * it may be confirmed yet. With three messages, `Start` makes `x` 1, and confirming 1 makes it 2
 * but keeps input closed until message 2 appears.
 */
#include "game/flow/GameTutorial.h"

#include "game/flow/LevelManager.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"

namespace game {

void GameTutorial::Start() {
  if (MsgPanel) MsgPanel->SetActive(true);
  SetMessageActive(1, true);
  nextMsg = true;
  x = x + 1;
}

void GameTutorial::ShowInstruction(int count) {
  // A second press on the same button fails both tests, so it cannot start another routine.
  if (!nextMsg || x != count) return;
  x = count + 1;
  engine::Time::SetTimeScale(1);
  if (MsgPanel) MsgPanel->SetActive(false);
  SetMessageActive(count, false);
  nextMsg = false;
  StartRoutine(ShowNextMsg(count));
}

engine::Routine GameTutorial::ShowNextMsg(int shown) {
  co_await engine::WaitForSeconds{3};
  // The number of the last message equals the list size, so no message follows.
  if (shown == static_cast<int>(Instruction.size())) {
    engine::GameObject* controller = GetWorld().FindWithTag("GameController");
    if (auto* level = controller ? controller->GetComponent<LevelManager>() : nullptr) {
      --level->Objectives;
      level->OnLevelCheck();
    }
    co_return;
  }
  if (MsgPanel) MsgPanel->SetActive(true);
  SetMessageActive(shown + 1, true);
  nextMsg = true;
}

void GameTutorial::SetMessageActive(int number, bool active) {
  // Messages count from 1, the vector from 0.
  if (number < 1 || number > static_cast<int>(Instruction.size())) return;
  if (const auto& message = Instruction[static_cast<std::size_t>(number - 1)]) message->SetActive(active);
}

}  // namespace game
