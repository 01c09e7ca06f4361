/*
 * Works out the pixels per canvas unit from the current screen size, and whether a canvas is the
 * outermost enabled one, afresh on each call.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/FieldRules.h"

namespace engine {

void Canvas::Describe(ClassBuilder<Canvas>& c) {
  c.Field("referenceResolution", &Canvas::referenceResolution)
      .Positive()
      .Check(ui_rules::Finite)
      .Doc("canvas units the layout is designed for");
  c.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Check(ui_rules::Fraction)
      .Doc("0 scales with the width, 1 with the height");
  c.Field("sortingOrder", &Canvas::sortingOrder).Doc("higher draws over lower and takes the pointer first");
}

float Canvas::ScaleFactor() const {
  // The logarithms below need positive ratios; falling back to 1 makes a canvas unit one pixel.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float by_width = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
  const float by_height = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
  const float match = Mathf::Clamp01(matchWidthOrHeight);
  // For a reference of 800x600 on a 1600x600 screen the logs are 1 and 0, so a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(by_width + (by_height - by_width) * match);
}

bool Canvas::IsRoot() const {
  if (!Enabled()) return false;
  for (const GameObject* up = Owner().Parent(); up != nullptr; up = up->Parent()) {
    if (const Canvas* outer = up->GetComponent<Canvas>(); outer != nullptr && outer->Enabled()) return false;
  }
  return true;
}

}  // namespace engine
