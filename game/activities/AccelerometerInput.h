#pragma once
// An object steered by tilting the phone: across a band of world x at a speed set by
// the tilt, and up and down by the raw tilt each frame within a band of world y. Outside
// the x band it creeps back at 0.5 m/s.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class AccelerometerInput : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AccelerometerInput";
  static void Describe(engine::ClassBuilder<AccelerometerInput>& c) {
    c.Field("isHorizontal", &AccelerometerInput::isHorizontal).Doc("steer along world x");
    c.Field("minX", &AccelerometerInput::minX).Doc("world x, metres; the band excludes it");
    c.Field("maxX", &AccelerometerInput::maxX).Doc("world x, metres; the band excludes it");
    c.Field("isVertical", &AccelerometerInput::isVertical).Doc("steer along its own y and z");
    c.Field("minY", &AccelerometerInput::minY).Doc("world y, metres");
    c.Field("maxY", &AccelerometerInput::maxY).Doc("world y, metres");
    c.Field("speed", &AccelerometerInput::speed).Doc("metres a second per unit of gravity, along x");
  }

  bool isHorizontal = false;
  float minX = 0;
  float maxX = 0;
  bool isVertical = false;
  float minY = 0;
  float maxY = 0;
  float speed = 0;

  void Update() override;
};

}  // namespace game
