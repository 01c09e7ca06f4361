#pragma once
// A drop that falls forever: a straight fall to (finalx, finaly), then a jump back to
// (initialx, initialy, 0) and the next fall. The first fall starts where the scene put it.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class dropFallingEffect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "dropFallingEffect";
  static void Describe(engine::ClassBuilder<dropFallingEffect>& c) {
    c.Field("finalx", &dropFallingEffect::finalx).Doc("world x at the end of a fall");
    c.Field("finaly", &dropFallingEffect::finaly).Doc("world y at the end of a fall");
    c.Field("initialx", &dropFallingEffect::initialx).Doc("world x at the start of later falls");
    c.Field("initialy", &dropFallingEffect::initialy).Doc("world y at the start of later falls");
    c.Field("time", &dropFallingEffect::time).Doc("seconds of one fall");
  }

  float finalx = 0;
  float finaly = 0;
  float initialx = 0;
  float initialy = 0;
  float time = 0;

  void Start() override;

 private:
  engine::Routine Fall();
};

}  // namespace game
