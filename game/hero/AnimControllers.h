#pragma once
// The animator controller of each mode of the character. An empty entry keeps the
// character out of that mode.

#include "platform/animation/AnimatorController.h"
#include "platform/core/TypeOf.h"

namespace game {

struct AnimControllers {
  static constexpr const char* kTypeName = "AnimControllers";
  static void Describe(engine::ClassBuilder<AnimControllers>& c) {
    c.Field("baseC", &AnimControllers::baseC).Doc("on foot; also in combat and as a ragdoll");
    c.Field("climb", &AnimControllers::climb).Doc("climbing");
    c.Field("swim", &AnimControllers::swim).Doc("swimming and diving");
    c.Field("fly", &AnimControllers::fly).Doc("flying");
  }

  engine::AnimatorControllerRef baseC;
  engine::AnimatorControllerRef climb;
  engine::AnimatorControllerRef swim;
  engine::AnimatorControllerRef fly;
};

}  // namespace game
