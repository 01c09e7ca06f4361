#include "game/hero/ClimbButton.h"

namespace game {

void ClimbButton::Update() {
  if (!hero || !button) return;
  const bool shown = hero->ClimbInReach();
  if (button->ActiveSelf() != shown) button->SetActive(shown);
}

}  // namespace game
