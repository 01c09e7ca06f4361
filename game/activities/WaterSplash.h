#pragma once
// A water volume's splash: when the player's body comes into the volume, the splash's
// burst plays where she breaks the surface. It sits on the volume's trigger and knows
// nothing of swimming, which the player's own controller does.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class WaterSplash : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WaterSplash";
  static void Describe(engine::ClassBuilder<WaterSplash>& c) {
    c.Field("splash", &WaterSplash::splash).Required().Doc("the burst played at the surface");
  }

  engine::Ref<engine::ParticleSystem> splash;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
