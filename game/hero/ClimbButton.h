#pragma once
// Shows the on-screen climb button only where the climb key acts: while the hero climbs,
// or while something she could climb is within her reach above or below her hands.

#include "game/hero/HeroCtrl.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"

namespace game {

class ClimbButton : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ClimbButton";
  static void Describe(engine::ClassBuilder<ClimbButton>& c) {
    c.Field("hero", &ClimbButton::hero).Required().Doc("the hero whose climbing the button serves");
    c.Field("button", &ClimbButton::button).Required().Doc("the button shown and hidden");
  }

  engine::Ref<HeroCtrl> hero;
  engine::Ref<engine::GameObject> button;

  void Update() override;
};

}  // namespace game
