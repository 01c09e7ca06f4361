#pragma once
// The on-screen weapon controls of a phone: each button (a KeyButton holding the key the
// hero reads) is shown only while its key acts. Putting away and the two attacks show
// while a weapon is drawn; drawing while a weapon is selected and she stands on foot;
// the next-weapon button whenever she stands on foot and has a weapon to choose, so
// that after cycling past the last one she can still choose again.

#include "game/hero/HeroCtrl.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"

namespace game {

class CombatControls : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CombatControls";
  static void Describe(engine::ClassBuilder<CombatControls>& c);

  engine::Ref<HeroCtrl> hero;
  engine::Ref<engine::GameObject> drawButton;
  engine::Ref<engine::GameObject> putAwayButton;
  engine::Ref<engine::GameObject> nextWeaponButton;
  engine::Ref<engine::GameObject> attack1Button;
  engine::Ref<engine::GameObject> attack2Button;

  void Update() override;
};

}  // namespace game
