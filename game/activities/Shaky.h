#pragma once
// An object that trembles about where it stands, forever, on x, y or both.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class Shaky : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Shaky";
  static void Describe(engine::ClassBuilder<Shaky>& c) {
    c.Field("shakyX", &Shaky::shakyX).Doc("largest offset on x, metres; 0 or less: not x");
    c.Field("shakyY", &Shaky::shakyY).Doc("largest offset on y, metres; 0 or less: not y");
    c.Field("time", &Shaky::time).Doc("seconds of one shake");
  }

  float shakyX = 0;
  float shakyY = 0;
  float time = 0;

  void Start() override;
};

}  // namespace game
