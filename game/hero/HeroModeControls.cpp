#include "game/hero/HeroModeControls.h"

#include <algorithm>

namespace game {

// States change in the physics steps and trigger contacts, both before the updates, so a
// control shows in the frame its mode begins.
void HeroModeControls::Update() {
  if (!hero) return;
  for (const ModeControl& entry : controls) {
    if (!entry.control) continue;
    const bool shown = std::ranges::find(entry.modes, hero->baseState) != entry.modes.end();
    entry.control->SetActive(shown);
  }
}

}  // namespace game
