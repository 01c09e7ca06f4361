#pragma once
// A task zone: a trigger volume inside a level's objects. The player walking in offers
// the task button; a press plays the zone's cutscene behind two fades, counts the
// objective and hands over to the next zone of the chain.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Signal.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class LevelObjectiveHandler : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelObjectiveHandler";
  static void Describe(engine::ClassBuilder<LevelObjectiveHandler>& c) {
    c.Field("jumpeBtnDown", &LevelObjectiveHandler::jumpeBtnDown).Doc("not read");
    c.Field("nextObjective", &LevelObjectiveHandler::nextObjective).Doc("the next zone; empty on the last");
    c.Field("mainCamera", &LevelObjectiveHandler::mainCamera).Required().Doc("the gameplay camera, off during the cutscene");
    c.Field("currentObjectiveCinematiceScene", &LevelObjectiveHandler::currentObjectiveCinematiceScene)
        .Required()
        .Doc("this zone's cutscene group");
    c.Field("dummyItemInHands", &LevelObjectiveHandler::dummyItemInHands).Doc("shown in the dummy's hands; optional");
    c.Field("waitBeforeNextObjectiveActive", &LevelObjectiveHandler::waitBeforeNextObjectiveActive)
        .Doc("seconds between counting the objective and the next zone");
    c.Field("showIntructions", &LevelObjectiveHandler::showIntructions);
    c.Field("objectiveInfo", &LevelObjectiveHandler::objectiveInfo).Doc("instruction shown 2 s after the zone is enabled");
    c.Method("showInfo", &LevelObjectiveHandler::showInfo);
    c.Method("ButtonPressedNow", &LevelObjectiveHandler::ButtonPressedNow);
  }

  // true: the player entered a zone, show the task button; false: hide it.
  static engine::Signal<bool> onEnableActionButton;
  // Logs "Button Show" or "Button Hide" and asks the level controller through the signal.
  static void OfferTaskButton(bool show);

  bool jumpeBtnDown = false;
  engine::Ref<engine::GameObject> nextObjective;
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<engine::GameObject> currentObjectiveCinematiceScene;
  engine::Ref<engine::GameObject> dummyItemInHands;
  float waitBeforeNextObjectiveActive = 0;
  bool showIntructions = false;
  std::string objectiveInfo;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void showInfo();
  void ButtonPressedNow();

 private:
  engine::Routine postButtonPressAction();
};

}  // namespace game
