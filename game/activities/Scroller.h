#pragma once
// A picture strip the player scrolls sideways: it follows the pointer in x while that
// stays within the strip's range (limits included), at its own y and at z 0, and
// otherwise waits where it last was. The limits are world coordinates of the board's
// layout, compared in double precision with the single-precision candidate.

#include "game/activities/PointerDrag.h"
#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class Scroller : public engine::Component, public PointerDrag {
 public:
  static constexpr const char* kTypeName = "Scroller";
  static constexpr double kMinX = -9.922592;
  static constexpr double kMaxX = 5.871284;

  static void Describe(engine::ClassBuilder<Scroller>& c) { DescribeDrag(c); }

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
};

}  // namespace game
