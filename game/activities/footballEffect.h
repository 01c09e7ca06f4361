#pragma once
// A ball that spins about its own z when the scene starts, for about 19.5 s, then rests.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class footballEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "footballEffect";
  static void Describe(engine::ClassBuilder<footballEffect>&) {}

  void Start() override;
};

}  // namespace game
