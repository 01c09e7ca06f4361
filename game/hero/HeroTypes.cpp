/*
 * Calls TypeOf once for each hero component and drops the results, so the calls matter only for
 * their effect.
 */
#include "game/hero/HeroTypes.h"

#include "game/hero/ClimbButton.h"
#include "game/hero/CombatControls.h"
#include "game/hero/FixedTouchField.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/HeroFade.h"
#include "game/hero/HeroModeControls.h"
#include "game/hero/HeroPresence.h"
#include "game/hero/WeaponReach.h"

namespace game {

void RegisterHeroTypes() {
  using engine::TypeOf;
  // Each type is named by hand: a component added to this group needs a line here.
  TypeOf<HeroCtrl>();
  TypeOf<FixedTouchField>();
  TypeOf<HeroCamera>();
  TypeOf<ClimbButton>();
  TypeOf<HeroPresence>();
  TypeOf<HeroFade>();
  TypeOf<HeroModeControls>();
  TypeOf<CombatControls>();
  TypeOf<WeaponReach>();
}

}  // namespace game
