#pragma once
// An arrow that pulses in width, forever: from a width of 1 to 0.98 and back, 0.2 s each
// way.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class ArrowEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ArrowEffect";
  static void Describe(engine::ClassBuilder<ArrowEffect>&) {}

  void Start() override;
};

}  // namespace game
