#pragma once
// Holds one flag shared by every instance, set by rotateDone(). Nothing in the game reads
// it, so the component has no visible effect.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class SlideEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SlideEffect";
  static void Describe(engine::ClassBuilder<SlideEffect>&) {}

  static bool isSlideEffectDone;

  static void rotateDone() { isSlideEffectDone = true; }
};

}  // namespace game
