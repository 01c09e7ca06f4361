#pragma once
// The root of a screen-space UI. Its elements are laid out in canvas units, designed
// for `referenceResolution` and scaled to the screen as `screenMatchMode` says: by the
// width's ratio, the height's, or a blend of the two (matched in log space, so that 0.5
// of a screen twice as wide and half as high keeps the scale at 1); by the smaller ratio
// (Expand: the whole reference area stays on screen, in portrait too); or by the larger
// (Shrink: the screen is filled, the reference area's edges may be cut). Canvases with a higher
// `sortingOrder` draw over the others and take the pointer first; a canvas inside
// another is laid out as an element of the outer one.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector2.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

EnumDescription DescribeEnum(ScreenMatchMode);

class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  static void Describe(ClassBuilder<Canvas>& c);

  Vector2 referenceResolution{800, 600};  // canvas units; both above 0
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;           // MatchWidthOrHeight: 0 the width decides, 1 the height, between a blend
  int sortingOrder = 0;

  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  // Whether this canvas lays out its own elements: enabled, with no enabled canvas above.
  bool IsRoot() const;
};

}  // namespace engine
