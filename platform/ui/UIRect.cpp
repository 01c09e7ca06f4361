/*
 * Computes where UI elements lie on the screen, in pixels. PlacementOf finds the outermost enabled
 * canvas, starts from the whole screen, and narrows the placement one object at a time with
 * PlaceChild. Each placement also carries the pixels per canvas unit, which local scales multiply
 * on the way down.
 */
#include "platform/ui/UIRect.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FieldRules.h"

namespace engine {

void UIRect::Describe(ClassBuilder<UIRect>& c) {
  c.Field("anchorMin", &UIRect::anchorMin)
      .Check(ui_rules::Finite)
      .Doc("fractions of the parent's rectangle, lower-left anchor");
  c.Field("anchorMax", &UIRect::anchorMax)
      .Check(ui_rules::Finite)
      .Doc("fractions of the parent's rectangle, upper-right anchor");
  c.Field("pivot", &UIRect::pivot).Check(ui_rules::Finite).Doc("fractions of this rectangle; the point placed at the anchor");
  c.Field("size", &UIRect::size).Check(ui_rules::Finite).Doc("canvas units added to the span between the anchors");
}

std::optional<ScreenRect> UIRect::ScreenArea() const {
  const std::optional<UIPlacement> placement = PlacementOf(Owner());
  if (!placement) return std::nullopt;
  return placement->rect;
}

UIPlacement PlaceCanvas(const Canvas& canvas) {
  const float scale = canvas.ScaleFactor();
  return {{{0, 0}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}}, {scale, scale}};
}

UIPlacement PlaceChild(const UIPlacement& parent, const GameObject& child) {
  const UIRect* rect = child.GetComponent<UIRect>();
  // The local position and scale of such an object are ignored as well.
  if (rect == nullptr) return parent;
  const Transform& transform = child.GetTransform();
  const Vector2 offset{transform.LocalPosition().x, transform.LocalPosition().y};
  const Vector2 scale{transform.LocalScale().x, transform.LocalScale().y};
  const Vector2 low = parent.rect.min + Vector2::Scale(parent.rect.size, rect->anchorMin);
  const Vector2 high = parent.rect.min + Vector2::Scale(parent.rect.size, rect->anchorMax);
  const Vector2 span = high - low;
  // With a parent of 800 by 600 at the origin, 2 pixels per unit, centred anchors and an offset of
  // (10, 0), this is (420, 300).
  const Vector2 pivot_point = low + Vector2::Scale(span, rect->pivot) + Vector2::Scale(offset, parent.units);
  // The anchor span is already in pixels; only the size field needs converting. A size of 100 by
  // 100 becomes 200 by 200 there, so with a centred pivot the lower-left corner is (320, 200).
  const Vector2 size = Vector2::Scale(span + Vector2::Scale(rect->size, parent.units), scale);
  return {{pivot_point - Vector2::Scale(size, rect->pivot), size}, Vector2::Scale(parent.units, scale)};
}

std::optional<UIPlacement> PlacementOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  // Runs from the object at index 0 up to the topmost parent.
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) chain.push_back(up);
  // The outermost enabled canvas is the root that lays out everything below it.
  std::size_t root = chain.size();
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // No early exit: a later match lies further out and replaces the earlier one.
    if (const Canvas* canvas = chain[i]->GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) root = i;
  }
  if (root == chain.size()) return std::nullopt;
  UIPlacement placement = PlaceCanvas(*chain[root]->GetComponent<Canvas>());
  // From just below the root down to the object. For label, button, canvas the root is 2, so index
  // 1 is placed, then 0. An object that is itself the root skips the loop.
  for (std::size_t i = root; i-- > 0;) placement = PlaceChild(placement, *chain[i]);
  return placement;
}

}  // namespace engine
