#pragma once
// Settings a UI element passes down to everything below it: the alpha multiplies into
// every graphic's colour, and interactable or pointer blocking switched off anywhere
// above an element switches them off for it. A group that does not block the pointer
// lets presses through to what lies beneath.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  static void Describe(ClassBuilder<CanvasGroup>& c);

  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;  // whether the elements below take the pointer
};

// The enabled groups on the object and above it, combined.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // This state with one more group below it.
  GroupState With(const CanvasGroup* group) const;
};

GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
