/*
 * Maps a pixel rectangle to clip space, which spans -1 to 1 across the screen.
 */
#include "platform/sdl_gl/UiLayout.h"

namespace engine::desktop {

ClipPlacement ToClip(const ScreenRect& rect, int screen_width, int screen_height) {
  const float w = static_cast<float>(screen_width);
  const float h = static_cast<float>(screen_height);
  const Vector2 centre = rect.Center();
  // On a screen 800 wide, a rectangle 200 wide centred at x 600 gets centre 0.5 and scale 0.5.
  return {{centre.x / w * 2 - 1, centre.y / h * 2 - 1}, {rect.size.x / w * 2, rect.size.y / h * 2}};
}

}  // namespace engine::desktop
