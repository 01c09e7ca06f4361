#pragma once
// A hint marker that slides away from where the scene put it and back (or on), by the
// offsets it is given: x alone, y alone, z alone, or x and y together. An offset of 0 or
// less switches its axis off.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/tween/Ease.h"

namespace game {

class moveIndication : public engine::Component {
 public:
  static constexpr const char* kTypeName = "moveIndication";
  static void Describe(engine::ClassBuilder<moveIndication>& c) {
    c.Field("x", &moveIndication::x).Doc("metres along world x; 0 or less: not this axis");
    c.Field("y", &moveIndication::y).Doc("metres along world y; 0 or less: not this axis");
    c.Field("z", &moveIndication::z).Doc("metres along world z; 0 or less: not this axis");
    c.Field("rotate", &moveIndication::rotate).Doc("degrees turned about its own z at start; 0 or less: none");
    c.Field("time", &moveIndication::time).Doc("seconds of one move");
    c.Field("easeType", &moveIndication::easeType);
    c.Field("loopType", &moveIndication::loopType);
  }

  float x = 0;
  float y = 0;
  float z = 0;
  float rotate = 0;
  float time = 0;
  engine::EaseType easeType = engine::EaseType::easeInQuad;
  engine::LoopType loopType = engine::LoopType::none;

  void Start() override;
};

}  // namespace game
