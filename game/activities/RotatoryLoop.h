#pragma once
// A delayed turn of one Euler angle to `angle` at `speed`, with the designer's easing
// and loop mode: looped, it goes on forever.

#include <string>

#include "game/activities/EulerAxis.h"
#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Ease.h"

namespace game {

class RotatoryLoop : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RotatoryLoop";
  static void Describe(engine::ClassBuilder<RotatoryLoop>& c) {
    c.Field("angleAxis", &RotatoryLoop::angleAxis).Check(EulerAxisProblem).Doc("\"x\", \"y\" or \"z\"");
    c.Field("angle", &RotatoryLoop::angle).Doc("world degrees");
    c.Field("time", &RotatoryLoop::time).Doc("seconds of the turn when speed is 0");
    c.Field("speed", &RotatoryLoop::speed).Doc("degrees a second");
    c.Field("Delay", &RotatoryLoop::Delay).Doc("seconds before the turn");
    c.Field("easeType", &RotatoryLoop::easeType);
    c.Field("loopType", &RotatoryLoop::loopType);
  }

  std::string angleAxis;
  float angle = 0;
  float time = 0;
  float speed = 0;
  float Delay = 0;
  engine::EaseType easeType = engine::EaseType::easeInQuad;
  engine::LoopType loopType = engine::LoopType::none;

  void Start() override;

 private:
  engine::Routine DelayedTurn();
};

}  // namespace game
