#pragma once
// A breathing squash and stretch, forever: wide and short, then narrow and tall, around
// a scale of 1 whatever scale the scene gave, `time` seconds each way.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class ZoomInOut : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ZoomInOut";
  static void Describe(engine::ClassBuilder<ZoomInOut>& c) {
    c.Field("x", &ZoomInOut::x).Doc("scale above and below 1 on x");
    c.Field("y", &ZoomInOut::y).Doc("scale below and above 1 on y");
    c.Field("time", &ZoomInOut::time).Doc("seconds of each half");
  }

  float x = 0;
  float y = 0;
  float time = 0;

  void Start() override;

 private:
  engine::Routine Breathe();
};

}  // namespace game
