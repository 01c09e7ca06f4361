#pragma once
// A lid that swings open once and, `time` + `delay` seconds after the start, tells
// another object by a named message, whether or not the swing has finished by then.

#include <string>

#include "game/activities/EulerAxis.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class DhakanEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DhakanEffect";
  static void Describe(engine::ClassBuilder<DhakanEffect>& c) {
    c.Field("rotationAlong", &DhakanEffect::rotationAlong).Check(EulerAxisProblem).Doc("\"x\", \"y\" or \"z\"");
    c.Field("angle", &DhakanEffect::angle).Doc("world degrees of the open lid");
    c.Field("speed", &DhakanEffect::speed).Doc("degrees a second");
    c.Field("time", &DhakanEffect::time).Doc("seconds from the swing's begin to the message");
    c.Field("targetObject", &DhakanEffect::targetObject).Doc("receives the message; none: no message");
    c.Field("postActionName", &DhakanEffect::postActionName).Doc("the message; empty: none");
    c.Field("delay", &DhakanEffect::delay).Doc("seconds before the swing");
  }

  std::string rotationAlong;
  float angle = 0;
  float speed = 0;
  float time = 0;
  engine::Ref<engine::GameObject> targetObject;
  std::string postActionName;
  float delay = 0;

  void Start() override;

 private:
  engine::Routine Tell();
};

}  // namespace game
