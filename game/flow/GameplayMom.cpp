/*
 * Applies earlier choices when the gameplay scene starts: the stored mom number selects the outfit
 * and look of the body, and the current level decides whether the car is hidden. The two
 * components share no state.
 */
#include "game/flow/GameplayMom.h"

#include "game/flow/GameManager.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

void MummySelected::Start() {
  const int mom = engine::Services::Get<engine::PreferenceStore>().GetInt("Mummy", 0);
  // Both 0, which is also the default when nothing is stored, and 1 give entry 0; 3 gives entry 2.
  const int entry = mom == 0 ? 0 : mom - 1;
  if (mom < 0 || mom > 3 || entry >= static_cast<int>(Mum.size())) return;
  if (auto* body = GetComponent<engine::SkinnedMeshRenderer>()) body->material = Mum[entry];
  auto* look = GetComponent<engine::BodyLook>();
  if (look == nullptr) return;
  // Without listed looks the BodyLook keeps its own hair and figure, and only its top changes
  // below.
  if (entry < static_cast<int>(looks.size())) static_cast<engine::Look&>(*look) = looks[static_cast<std::size_t>(entry)];
  // The look's top is the same outfit, or the drawn body would keep the first mom's.
  look->top = Mum[entry];
}

void NewPositionMom::Start() {
  if (PlayerMain) PlayerMain->GetTransform().SetPosition(Position);
  const int level = GameManager::Instance().CurrentLevel;
  if ((level == 1 || level == 5) && PlayerCar) PlayerCar->SetActive(false);
}

}  // namespace game
