#pragma once
// The settings of a button's shine, for the scene; the game reads none of them.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

class BtnShine : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BtnShine";
  static void Describe(engine::ClassBuilder<BtnShine>& c) {
    c.Field("shine", &BtnShine::shine).Doc("the shine's picture");
    c.Field("offset", &BtnShine::offset);
    c.Field("speed", &BtnShine::speed);
    c.Field("minDelay", &BtnShine::minDelay).Doc("seconds");
    c.Field("maxDelay", &BtnShine::maxDelay).Doc("seconds");
  }

  engine::Ref<engine::GameObject> shine;
  float offset = 0;
  float speed = 0;
  float minDelay = 0;
  float maxDelay = 0;
};

}  // namespace game
