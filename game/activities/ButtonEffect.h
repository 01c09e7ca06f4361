#pragma once
// A button that rocks about its own z between +5 and -5 degrees, forever.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class ButtonEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ButtonEffect";
  static void Describe(engine::ClassBuilder<ButtonEffect>&) {}

  void Start() override;
};

}  // namespace game
