#pragma once
// The dummy character of a task's cutscene: plays the task's animation and takes the
// item into its hand.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class CinematiceSCeneController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CinematiceSCeneController";
  static void Describe(engine::ClassBuilder<CinematiceSCeneController>& c) {
    c.Field("characterAnimationClip", &CinematiceSCeneController::characterAnimationClip)
        .Doc("animator state played on the dummy and bool parameter set on the player; null for none");
    c.Field("hasAnimation", &CinematiceSCeneController::hasAnimation).Doc("also set the player's parameter");
    c.Method("dummyCharacterAnimation", &CinematiceSCeneController::dummyCharacterAnimation);
  }

  engine::NullableText characterAnimationClip;
  bool hasAnimation = false;

  void dummyCharacterAnimation();
};

}  // namespace game
