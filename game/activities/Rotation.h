#pragma once
// A prop that turns by a fixed step every frame, so its spin follows the frame rate.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector3.h"

namespace game {

class Rotation : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Rotation";
  static void Describe(engine::ClassBuilder<Rotation>& c) {
    c.Field("rotation", &Rotation::rotation).Doc("Euler degrees about its own axes, each frame");
  }

  engine::Vector3 rotation;

  void Update() override;
};

}  // namespace game
