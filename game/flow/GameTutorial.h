#pragma once
// A tutorial of messages confirmed strictly in order; the last confirmation, 3 s later,
// counts one objective of the level.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class GameTutorial : public engine::Component {
 public:
  static constexpr const char* kTypeName = "GameTutorial";
  static void Describe(engine::ClassBuilder<GameTutorial>& c) {
    c.Field("Instruction", &GameTutorial::Instruction).Required().Doc("the messages in order; message k's button calls ShowInstruction(k)");
    c.Field("MsgPanel", &GameTutorial::MsgPanel).Required().Doc("the panel around the messages");
    c.Field("nextMsg", &GameTutorial::nextMsg).Doc("a confirmation is accepted now");
    c.Field("x", &GameTutorial::x).Doc("the message whose confirmation is accepted next");
    c.Method("ShowInstruction", &GameTutorial::ShowInstruction);
  }

  std::vector<engine::Ref<engine::GameObject>> Instruction;
  engine::Ref<engine::GameObject> MsgPanel;
  bool nextMsg = false;
  int x = 0;

  void Start() override;
  // Message `count` (1-based) was confirmed.
  void ShowInstruction(int count);

 private:
  engine::Routine ShowNextMsg(int shown);
  void SetMessageActive(int number, bool active);
};

}  // namespace game
