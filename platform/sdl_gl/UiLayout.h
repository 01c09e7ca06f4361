#pragma once
// Where a UI rectangle in screen pixels (origin bottom-left) lands in GL's clip space,
// as the centre and the scale of the 1 × 1 quad mesh. Pure, so it is tested without a
// display.

#include "platform/math/Vector2.h"
#include "platform/ui/ScreenRect.h"

namespace engine::desktop {

struct ClipPlacement {
  Vector2 centre;
  Vector2 scale;
};

ClipPlacement ToClip(const ScreenRect& rect, int screen_width, int screen_height);

}  // namespace engine::desktop
