#include "game/activities/ActivityTypes.h"

#include "game/activities/WaterSplash.h"

namespace game {

void RegisterActivityTypes() { engine::TypeOf<WaterSplash>(); }

}  // namespace game
