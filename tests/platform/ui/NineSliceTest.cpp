/*
 * Checks how a bordered picture is cut into nine pieces for a screen rectangle, and how a screen
 * point is mapped back to the picture. Pieces are numbered row by row from the bottom left, so 4
 * is the centre and 8 the top right.
 */
#include "platform/ui/NineSlice.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectRect(const ScreenRect& actual, ScreenRect expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.min.x, expected.min.x) << what;
  EXPECT_FLOAT_EQ(actual.min.y, expected.min.y) << what;
  EXPECT_FLOAT_EQ(actual.size.x, expected.size.x) << what;
  EXPECT_FLOAT_EQ(actual.size.y, expected.size.y) << what;
}

// A 240 × 72 button picture with 24 pixels kept at each edge.
constexpr Vector2 kPicture{240, 72};

TEST(NineSlice, KeepsTheCornersAndStretchesTheEdgesAndCentre) {
  // 1.5 pixels a canvas unit: the corners are 36 pixels on the screen.
  const auto pieces = NineSlice({{10, 20}, {300, 80}}, kPicture, 24, {1.5f, 1.5f});
  // Borders of 36 on both sides leave a centre of 300 - 72 = 228 by 80 - 72 = 8, while in the
  // picture a border stays 24/240 = 0.1 wide and 24/72 = 1/3 high.
  ExpectRect(pieces[0].rect, {{10, 20}, {36, 36}}, "bottom left");
  ExpectRect(pieces[4].rect, {{46, 56}, {228, 8}}, "centre");
  ExpectRect(pieces[8].rect, {{274, 64}, {36, 36}}, "top right");
  EXPECT_FLOAT_EQ(pieces[0].uv_max.x, 0.1f);
  EXPECT_FLOAT_EQ(pieces[0].uv_max.y, 1.0f / 3);
  EXPECT_FLOAT_EQ(pieces[4].uv_min.x, 0.1f);
  EXPECT_FLOAT_EQ(pieces[4].uv_max.y, 2.0f / 3);
  EXPECT_FLOAT_EQ(pieces[8].uv_max.x, 1);
  float area = 0;
  for (const SlicePiece& piece : pieces) area += piece.rect.size.x * piece.rect.size.y;
  EXPECT_FLOAT_EQ(area, 300 * 80) << "the pieces tile the rectangle";
}

TEST(NineSlice, BordersShrinkTogetherOnASmallRectangle) {
  // 30 pixels high takes borders of 15 at most, on both axes, so the corners stay round.
  const auto pieces = NineSlice({{0, 0}, {100, 30}}, kPicture, 24, {1, 1});
  ExpectRect(pieces[0].rect, {{0, 0}, {15, 15}}, "bottom left");
  EXPECT_FLOAT_EQ(pieces[4].rect.size.y, 0) << "no centre row left";
  ExpectRect(pieces[5].rect, {{85, 15}, {15, 0}}, "the right edge, no height left");
  EXPECT_FLOAT_EQ(pieces[0].uv_max.x, 0.1f) << "the picture's border is kept whole";
}

TEST(NineSlice, AScreenPointFindsItsPlaceOnThePicture) {
  const ScreenRect rect{{0, 0}, {480, 72}};
  struct Case {
    Vector2 point;
    Vector2 uv;
  };
  // Inside a border the point scales with the border: 12 of 24 pixels is half of 0.1, so 0.05.
  // Between borders it scales with the centre: 130 lies 106 into the 432 pixels that share the
  // middle 0.8 of the picture.
  for (const Case c : {Case{{12, 12}, {0.05f, 1.0f / 6}}, Case{{240, 36}, {0.5f, 0.5f}},
                       Case{{468, 60}, {0.95f, 5.0f / 6}}, Case{{130, 36}, {0.1f + 0.8f * 106 / 432, 0.5f}}}) {
    const Vector2 uv = NineSliceUv(rect, kPicture, 24, {1, 1}, c.point);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-5f) << c.point.x << ", " << c.point.y;
    EXPECT_NEAR(uv.y, c.uv.y, 1e-5f) << c.point.x << ", " << c.point.y;
  }
}

}  // namespace
}  // namespace engine
