/*
 * Works out the scale from canvas units to the screen, and whether an enabled canvas has no other
 * enabled canvas above it in the parent chain.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/FieldRules.h"

namespace engine {

EnumDescription DescribeEnum(ScreenMatchMode) {
  return {"ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}};
}

void Canvas::Describe(ClassBuilder<Canvas>& c) {
  c.Field("referenceResolution", &Canvas::referenceResolution)
      .Positive()
      .Check(ui_rules::Finite)
      .Doc("canvas units the layout is designed for");
  c.Field("screenMatchMode", &Canvas::screenMatchMode).Doc("how the reference area meets the screen");
  c.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Check(ui_rules::Fraction)
      .Doc("0 scales with the width, 1 with the height");
  c.Field("sortingOrder", &Canvas::sortingOrder).Doc("higher draws over lower and takes the pointer first");
}

float Canvas::ScaleFactor() const {
  // A zero or negative size has no usable ratio or logarithm.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float by_width = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
  const float by_height = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
  switch (screenMatchMode) {
    // The smaller ratio keeps the whole reference area on screen: 800 x 400 on 1600 x 1200 gives
    // ratios 2 and 3, so Expand yields 2 and Shrink 3.
    case ScreenMatchMode::Expand: return std::exp2(std::min(by_width, by_height));
    case ScreenMatchMode::Shrink: return std::exp2(std::max(by_width, by_height));
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  const float match = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms gives a weighted geometric mean: ratios 1 and 4 at match 0.5 give 2, not
  // 2.5.
  return std::exp2(by_width + (by_height - by_width) * match);
}

bool Canvas::IsRoot() const {
  if (!Enabled()) return false;
  for (const GameObject* up = Owner().Parent(); up != nullptr; up = up->Parent()) {
    // A disabled canvas above is passed over, so one nested in it can still be a root.
    if (const Canvas* outer = up->GetComponent<Canvas>(); outer != nullptr && outer->Enabled()) return false;
  }
  return true;
}

}  // namespace engine
