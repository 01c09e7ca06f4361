#include "game/activities/ActivityTypes.h"

namespace game {

void RegisterActivityTypes() {}

}  // namespace game
