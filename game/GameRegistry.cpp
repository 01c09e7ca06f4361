#include "game/GameRegistry.h"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
