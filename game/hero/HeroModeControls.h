#pragma once
// The on-screen controls of the hero's modes: each control is shown only while the hero
// is in a mode where it acts (the fly button on foot and in flight, the dive and rise
// buttons in water and in flight), so the phone's screen holds no button that does
// nothing. It sits on the HUD, above the controls it switches.

#include <vector>

#include "game/hero/BaseState.h"
#include "game/hero/HeroCtrl.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"

namespace game {

struct ModeControl {
  static constexpr const char* kTypeName = "ModeControl";
  static void Describe(engine::ClassBuilder<ModeControl>& c) {
    c.Field("control", &ModeControl::control).Required().Doc("the control's object");
    c.Field("modes", &ModeControl::modes).Doc("the states in which it is shown");
  }

  engine::Ref<engine::GameObject> control;
  std::vector<BaseState> modes;
};

class HeroModeControls : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HeroModeControls";
  static void Describe(engine::ClassBuilder<HeroModeControls>& c) {
    c.Field("hero", &HeroModeControls::hero).Required().Doc("the hero whose state is followed");
    c.Field("controls", &HeroModeControls::controls).Doc("each control and its modes");
  }

  engine::Ref<HeroCtrl> hero;
  std::vector<ModeControl> controls;

  void Update() override;
};

}  // namespace game
