#include "game/hero/HeroTypes.h"

#include "game/hero/CombatControls.h"
#include "game/hero/FixedTouchField.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/WeaponReach.h"

namespace game {

void RegisterHeroTypes() {
  using engine::TypeOf;
  TypeOf<HeroCtrl>();
  TypeOf<FixedTouchField>();
  TypeOf<HeroCamera>();
  TypeOf<CombatControls>();
  TypeOf<WeaponReach>();
}

}  // namespace game
