#pragma once

namespace game {

// The player character's components: the hero, her camera, the touch look area.
void RegisterHeroTypes();

}  // namespace game
