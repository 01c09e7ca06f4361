#pragma once
// A cloud that drifts once along world x to x = 12.78 over 30 s, then rests.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class CloudMovement : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CloudMovement";
  static void Describe(engine::ClassBuilder<CloudMovement>&) {}

  void Start() override;
};

}  // namespace game
