/*
 * Copies the hero's ClimbInReach onto the button's active state every frame.
 */
#include "game/hero/ClimbButton.h"

namespace game {

void ClimbButton::Update() {
  if (!hero || !button) return;
  button->SetActive(hero->ClimbInReach());
}

}  // namespace game
