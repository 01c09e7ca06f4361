#pragma once
// A toy the player shakes: it follows the pointer in x and y while the position it would
// take lies strictly inside the play field's rectangle, and otherwise waits where it
// last was (no clamping), so it jumps back under the pointer once that is inside again.
// It stays where it is dropped. The limits are world coordinates of the board's layout,
// compared in double precision with the single-precision candidate.

#include "game/activities/PointerDrag.h"
#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class DragShake : public engine::Component, public PointerDrag {
 public:
  static constexpr const char* kTypeName = "DragShake";
  static constexpr double kMinX = -2.001303;
  static constexpr double kMaxX = 1.926316;
  static constexpr double kMinY = -3.518781;
  static constexpr double kMaxY = 3.447724;

  static void Describe(engine::ClassBuilder<DragShake>& c) { DescribeDrag(c); }

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerDrag(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
};

}  // namespace game
