/*
 * Stages a cutscene's dummy in one call: it plays the named state on its own Animator, can set the
 * bool of the same name on the player, then puts the scene's item at the hand marker. The
 * animation steps do not hold up the item: a missing clip or Animator is skipped or logged, and
 * the item is still placed.
 */
#include "game/flow/CinematiceSCeneController.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace game {

void CinematiceSCeneController::dummyCharacterAnimation() {
  if (characterAnimationClip) {
    if (auto* animator = Owner().GetComponent<engine::Animator>()) {
      animator->Play(*characterAnimationClip);
    } else {
      engine::Log::Error("CinematiceSCeneController on " + Owner().Path() + " has no Animator to play \"" +
                         *characterAnimationClip + "\"");
    }
  }
  if (hasAnimation) {
    engine::GameObject* player = GetWorld().FindWithTag("Player");
    // A missing player, or one without an Animator, is passed over without an error.
    auto* animator = player ? player->GetComponent<engine::Animator>() : nullptr;
    if (animator && characterAnimationClip) {
      animator->SetBool(*characterAnimationClip, true);
    } else if (animator) {
      // A parameter without a name is a level-design error, not something to set.
      engine::Log::Error("CinematiceSCeneController on " + Owner().Path() +
                         " has hasAnimation set but no characterAnimationClip to name the player's parameter");
    }
  }
  engine::GameObject* hand = GetWorld().FindByName("itemPick");
  // A cutscene without a hand marker ends here quietly; a marker without an item is logged.
  if (hand == nullptr) return;
  engine::GameObject* item = GetWorld().FindByName("pickableItem");
  if (item == nullptr) {
    engine::Log::Error("the cutscene has an \"itemPick\" but the scene no active \"pickableItem\" to put there");
    return;
  }
  engine::Transform& from = hand->GetTransform();
  engine::Transform& to = item->GetTransform();
  // The pose is matched before parenting, so the item is already at the hand when it becomes its
  // child.
  to.SetPosition(from.Position());
  to.SetRotation(from.Rotation());
  to.SetLocalScale(from.LocalScale());
  to.SetParent(&from, true);
}

}  // namespace game
