/*
 * Combines the enabled canvas groups from an object up to its topmost ancestor into one state,
 * recomputed on each call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/FieldRules.h"

namespace engine {

void CanvasGroup::Describe(ClassBuilder<CanvasGroup>& c) {
  c.Field("alpha", &CanvasGroup::alpha).Check(ui_rules::Fraction).Doc("0..1, multiplies into every graphic below");
  c.Field("interactable", &CanvasGroup::interactable);
  c.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts).Doc("whether the elements below take the pointer");
}

GroupState GroupState::With(const CanvasGroup* group) const {
  // A disabled group counts as absent, so its alpha and flags change nothing.
  if (group == nullptr || !group->Enabled()) return *this;
  return {alpha * group->alpha, interactable && group->interactable, blocksRaycasts && group->blocksRaycasts};
}

GroupState GroupStateOf(const GameObject& object) {
  GroupState state;
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    // Several groups on one object all count: two with alpha 0.5 give 0.25, and one switched-off
    // flag is enough.
    for (const CanvasGroup* group : up->GetComponents<CanvasGroup>()) state = state.With(group);
  }
  return state;
}

}  // namespace engine
