#pragma once

namespace game {

// The player character's components and her on-screen controls.
void RegisterHeroTypes();

}  // namespace game
