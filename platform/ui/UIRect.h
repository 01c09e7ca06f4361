#pragma once
// The rectangle of a UI element, placed against its parent's rectangle: the anchors
// are fractions of the parent's rectangle (equal anchors pin a point, different ones
// stretch between two), `size` is added to the span between the anchors (so with
// equal anchors it is the size), and the pivot is the point of the rectangle that sits
// at the anchor point plus the offset. The offset is the object's local position (x,
// y) and the object's local scale (x, y) scales the element about its pivot, so
// transform tweens move and scale UI. Rotation is not applied to UI. Units are canvas
// units (Canvas.h). An object under a canvas without a UIRect takes its parent's rectangle.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector2.h"
#include "platform/ui/ScreenRect.h"

namespace engine {

class UIRect : public Component {
 public:
  static constexpr const char* kTypeName = "UIRect";
  static void Describe(ClassBuilder<UIRect>& c);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 size{100, 100};

  // On the screen, in pixels; nothing when the object is not under a root canvas.
  std::optional<ScreenRect> ScreenArea() const;
};

// Where an element lies and how many pixels one canvas unit spans inside it.
struct UIPlacement {
  ScreenRect rect;
  Vector2 units{1, 1};
};

class Canvas;
class GameObject;

// The whole screen, for a root canvas.
UIPlacement PlaceCanvas(const Canvas& canvas);
// A child object's placement inside its parent's.
UIPlacement PlaceChild(const UIPlacement& parent, const GameObject& child);
// Walking up to the root canvas; nothing when there is none.
std::optional<UIPlacement> PlacementOf(const GameObject& object);

}  // namespace engine
