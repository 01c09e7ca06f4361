#pragma once
// The UI elements of a world in drawing order, with where each lies and what the canvas
// groups above it allow. Root canvases go by sorting order, then creation order; inside
// a canvas, parents come before their children and earlier siblings before later
// ones, so what is visited later draws on top and is hit first.

#include <functional>

#include "platform/math/Vector2.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"

namespace engine {

class GameObject;
class World;

struct UIElement {
  GameObject* object = nullptr;
  UIPlacement placement;
  GroupState groups;
};

// Every element active in the hierarchy under a root canvas.
void VisitElements(const World& world, const std::function<void(const UIElement&)>& visit);

// Whether the element takes the pointer when the groups above it let it: it has an
// enabled graphic that is a raycast target, or an enabled component with pointer callbacks.
bool TakesPointer(const GameObject& object);

// The topmost element under the point that takes the pointer, or null.
GameObject* ElementAt(const World& world, Vector2 point);

// The element itself or the nearest object above it, up to its root canvas, with an
// enabled component that has pointer callbacks: the one whose components a press on
// the element reaches. Null when there is none.
GameObject* PointerHandlerFor(GameObject* element);

}  // namespace engine
