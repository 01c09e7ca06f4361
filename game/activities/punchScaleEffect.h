#pragma once
// A button or marker that keeps punching its scale out and back, on x, y or both.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class punchScaleEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "punchScaleEffect";
  static void Describe(engine::ClassBuilder<punchScaleEffect>& c) {
    c.Field("scaleX", &punchScaleEffect::scaleX).Doc("scale added on x at the punch's height; 0 or less: not x");
    c.Field("scaleY", &punchScaleEffect::scaleY).Doc("scale added on y at the punch's height; 0 or less: not y");
    c.Field("time", &punchScaleEffect::time).Doc("seconds of one punch");
  }

  float scaleX = 0.3f;
  float scaleY = 0.3f;
  float time = 1.5f;

  void Start() override;
};

}  // namespace game
