/*
 * Walks the UI in drawing order and answers which element a pointer hits and which object handles
 * it. VisitElements sorts the root canvases and descends through each, passing placement and group
 * state down. ElementAt builds on that walk, and PointerHandlerFor then climbs from the element it
 * found.
 */
#include "platform/ui/UITree.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

void Visit(GameObject& object, const UIPlacement& placement, const GroupState& groups,
           const std::function<void(const UIElement&)>& visit) {
  GroupState own = groups;
  // Folded in before the visit, so a group affects its own object as well as everything below.
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) own = own.With(group);
  visit({&object, placement, own});
  for (GameObject* child : object.Children()) {
    // An inactive child hides its whole subtree.
    if (child->ActiveInHierarchy()) Visit(*child, PlaceChild(placement, *child), own, visit);
  }
}

bool HandlesPointer(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if ((component->Type().callbacks & kCallbackPointer) != 0 && component->Enabled()) return true;
  }
  return false;
}

}  // namespace

void VisitElements(const World& world, const std::function<void(const UIElement&)>& visit) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (canvas->IsRoot()) roots.push_back(canvas);
  }
  // Stable, so canvases with equal sorting orders keep the order they were found in.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : roots) {
    // Groups above the canvas object still count.
    GroupState above;
    if (GameObject* parent = canvas->Owner().Parent()) above = GroupStateOf(*parent);
    Visit(canvas->Owner(), PlaceCanvas(*canvas), above, visit);
  }
}

bool TakesPointer(const GameObject& object) {
  for (const Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->Enabled() && graphic->raycastTarget) return true;
  }
  return HandlesPointer(object);
}

GameObject* ElementAt(const World& world, Vector2 point) {
  GameObject* top = nullptr;
  VisitElements(world, [&](const UIElement& element) {
    // Later matches overwrite earlier ones, leaving the topmost. An element whose groups do not
    // block raycasts is passed over, so one beneath it can be hit.
    if (element.groups.blocksRaycasts && element.placement.rect.Contains(point) && TakesPointer(*element.object)) {
      top = element.object;
    }
  });
  return top;
}

GameObject* PointerHandlerFor(GameObject* element) {
  for (GameObject* up = element; up != nullptr; up = up->Parent()) {
    if (HandlesPointer(*up)) return up;
    // Tested after the handler check, so the root canvas object may handle the press itself, but
    // nothing above it can.
    if (const Canvas* canvas = up->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRoot()) break;
  }
  return nullptr;
}

}  // namespace engine
