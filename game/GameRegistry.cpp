/*
 * Gathers the flow, hero and activity registrations behind one call, made before scenes are read.
 */
#include "game/GameRegistry.h"

#include "game/activities/ActivityTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/hero/HeroTypes.h"

namespace game {

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterHeroTypes();
  RegisterActivityTypes();
}

}  // namespace game
