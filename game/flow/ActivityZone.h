#pragma once
// A task zone whose task is a touch activity. Inside it, the task button opens a fresh
// copy of `board` (its orthographic camera over a play field, a DisableControls that
// hides the hero and her controls, a way back that calls CloseBoard); the board's end
// calls BoardComplete, which closes it, counts the objective and hands over to the next
// zone of the chain. Like any zone of a chain, a later one shows its instruction when it
// comes up.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

class ActivityZone : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ActivityZone";
  static void Describe(engine::ClassBuilder<ActivityZone>& c) {
    c.Field("board", &ActivityZone::board).Required().Doc("the board, kept switched off; each opening plays a copy");
    c.Field("nextObjective", &ActivityZone::nextObjective).Doc("the next zone; empty on the last");
    c.Field("hiddenOnBoard", &ActivityZone::hiddenOnBoard)
        .Doc("switched off while the board is open, such as the look area that would take its presses");
    c.Field("showIntructions", &ActivityZone::showIntructions);
    c.Field("objectiveInfo", &ActivityZone::objectiveInfo).Doc("instruction shown 2 s after the zone is enabled");
    c.Field("openBoard", &ActivityZone::openBoard).RunTime().Doc("the copy being played");
    c.Method("showInfo", &ActivityZone::showInfo);
    c.Method("OpenBoard", &ActivityZone::OpenBoard);
    c.Method("CloseBoard", &ActivityZone::CloseBoard);
    c.Method("BoardComplete", &ActivityZone::BoardComplete);
  }

  engine::Ref<engine::GameObject> board;
  engine::Ref<engine::GameObject> nextObjective;
  std::vector<engine::Ref<engine::GameObject>> hiddenOnBoard;
  bool showIntructions = false;
  std::string objectiveInfo;
  engine::Ref<engine::GameObject> openBoard;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void showInfo();
  void OpenBoard();
  void CloseBoard();
  void BoardComplete();
};

}  // namespace game
