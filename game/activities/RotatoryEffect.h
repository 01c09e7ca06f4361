#pragma once
// A delayed turn and return: after `Delay`, one Euler angle turns to `angle` at `speed`,
// and `time` + `Delay` later turns back to 0 (not to where it started).

#include <string>

#include "game/activities/EulerAxis.h"
#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class RotatoryEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RotatoryEffect";
  static void Describe(engine::ClassBuilder<RotatoryEffect>& c) {
    c.Field("angleAxis", &RotatoryEffect::angleAxis).Check(EulerAxisProblem).Doc("\"x\", \"y\" or \"z\"");
    c.Field("angle", &RotatoryEffect::angle).Doc("world degrees");
    c.Field("time", &RotatoryEffect::time).Doc("seconds held before turning back, with Delay");
    c.Field("speed", &RotatoryEffect::speed).Doc("degrees a second");
    c.Field("Delay", &RotatoryEffect::Delay).Doc("seconds before the turn");
  }

  std::string angleAxis;
  float angle = 0;
  float time = 0;
  float speed = 0;
  float Delay = 0;

  void Start() override;

 private:
  engine::Routine TurnAndReturn();
  void TurnTo(float degrees);
};

}  // namespace game
