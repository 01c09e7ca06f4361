#include "game/hero/HeroTypes.h"

#include "game/hero/FixedTouchField.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/HeroPresence.h"
#include "game/hero/HeroModeControls.h"

namespace game {

void RegisterHeroTypes() {
  using engine::TypeOf;
  TypeOf<HeroCtrl>();
  TypeOf<FixedTouchField>();
  TypeOf<HeroCamera>();
  TypeOf<HeroPresence>();
  TypeOf<HeroModeControls>();
}

}  // namespace game
