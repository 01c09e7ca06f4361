/*
 * Checks that ToClip turns a pixel rectangle, given by its lower-left corner and size, into the
 * clip-space centre and scale of a quad.
 */
#include "platform/sdl_gl/UiLayout.h"

#include <gtest/gtest.h>

namespace engine::desktop {
namespace {

TEST(UiLayoutTest, PixelRectanglesMapToClipSpace) {
  const struct {
    ScreenRect rect;
    ClipPlacement expected;
  } cases[] = {
      {{{0, 0}, {1280, 720}}, {{0, 0}, {2, 2}}},           // the whole screen
      {{{0, 0}, {640, 360}}, {{-0.5f, -0.5f}, {1, 1}}},    // the lower-left quarter
      {{{1180, 620}, {100, 100}}, {{0.921875f, 0.8611111f}, {0.15625f, 0.2777778f}}},  // a top-right corner
  };
  for (const auto& c : cases) {
    // Clip space spans 2 on each axis, so the corner case has centre x (1180 + 50) / 640 - 1 =
    // 0.921875 and width 100 / 640 = 0.15625.
    const ClipPlacement placed = ToClip(c.rect, 1280, 720);
    EXPECT_NEAR(placed.centre.x, c.expected.centre.x, 1e-5);
    EXPECT_NEAR(placed.centre.y, c.expected.centre.y, 1e-5);
    EXPECT_NEAR(placed.scale.x, c.expected.scale.x, 1e-5);
    EXPECT_NEAR(placed.scale.y, c.expected.scale.y, 1e-5);
  }
}

}  // namespace
}  // namespace engine::desktop
