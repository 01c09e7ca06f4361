#pragma once
// A prop camera panned with keys: "d" and "a" along its own right axis, "s" and "w"
// towards world +z and -z. "d" wins over "a", "s" over "w".

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class RTSCamera : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RTSCamera";
  static void Describe(engine::ClassBuilder<RTSCamera>& c) {
    c.Field("PanSpeed", &RTSCamera::PanSpeed).Doc("metres a second");
  }

  float PanSpeed = 10;

  void Update() override;
};

}  // namespace game
