/*
 * Checks the easing functions against a table of known values, and the names and numbers by which
 * curves and loop modes are looked up. The table serves both tests: one samples each curve at five
 * points, the other reads a row's position as the number its curve must have. Rows therefore have
 * to stay in enum order, and a new curve needs a row of its own at the matching place.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/tween/Ease.h"

namespace engine {
namespace {

// The values are fractions of the whole change and may leave the range 0 to 1: the back and
// elastic curves overshoot, and punch returns to 0 at the end instead of reaching 1.
struct Curve {
  EaseType type;
  std::array<float, 5> expected;  // at t = 0, 0.2, 0.5, 0.7, 1
};

// Worked out from the standard (Penner) equations with start 0, change 1, duration 1;
// spring and punch from their own formulas.
const std::vector<Curve> kCurves = {
    {EaseType::easeInQuad, {0, 0.04f, 0.25f, 0.49f, 1}},
    {EaseType::easeOutQuad, {0, 0.36f, 0.75f, 0.91f, 1}},
    {EaseType::easeInOutQuad, {0, 0.08f, 0.5f, 0.82f, 1}},
    {EaseType::easeInCubic, {0, 0.008f, 0.125f, 0.343f, 1}},
    {EaseType::easeOutCubic, {0, 0.488f, 0.875f, 0.973f, 1}},
    {EaseType::easeInOutCubic, {0, 0.032f, 0.5f, 0.892f, 1}},
    {EaseType::easeInQuart, {0, 0.0016f, 0.0625f, 0.2401f, 1}},
    {EaseType::easeOutQuart, {0, 0.5904f, 0.9375f, 0.9919f, 1}},
    {EaseType::easeInOutQuart, {0, 0.0128f, 0.5f, 0.9352f, 1}},
    {EaseType::easeInQuint, {0, 0.00032f, 0.03125f, 0.16807f, 1}},
    {EaseType::easeOutQuint, {0, 0.67232f, 0.96875f, 0.99757f, 1}},
    {EaseType::easeInOutQuint, {0, 0.00512f, 0.5f, 0.96112f, 1}},
    {EaseType::easeInSine, {0, 0.04894348f, 0.2928932f, 0.5460095f, 1}},
    {EaseType::easeOutSine, {0, 0.309017f, 0.7071068f, 0.8910065f, 1}},
    {EaseType::easeInOutSine, {0, 0.0954915f, 0.5f, 0.7938926f, 1}},
    {EaseType::easeInExpo, {0, 0.00390625f, 0.03125f, 0.125f, 1}},
    {EaseType::easeOutExpo, {0, 0.75f, 0.96875f, 0.9921875f, 1}},
    {EaseType::easeInOutExpo, {0, 0.0078125f, 0.5f, 0.96875f, 1}},
    {EaseType::easeInCirc, {0, 0.0202041f, 0.1339746f, 0.2858572f, 1}},
    {EaseType::easeOutCirc, {0, 0.6f, 0.8660254f, 0.9539392f, 1}},
    {EaseType::easeInOutCirc, {0, 0.04174243f, 0.5f, 0.9f, 1}},
    {EaseType::linear, {0, 0.2f, 0.5f, 0.7f, 1}},
    {EaseType::spring, {0, 0.5572999f, 1.051016f, 1.02208f, 1}},
    {EaseType::easeInBounce, {0, 0.06f, 0.234375f, 0.319375f, 1}},
    {EaseType::easeOutBounce, {0, 0.3025f, 0.765625f, 0.930625f, 1}},
    {EaseType::easeInOutBounce, {0, 0.11375f, 0.5f, 0.955f, 1}},
    {EaseType::easeInBack, {0, -0.04645056f, -0.0876975f, 0.09286774f, 1}},
    {EaseType::easeOutBack, {0, 0.7058022f, 1.087697f, 1.0802f, 1}},
    {EaseType::easeInOutBack, {0, -0.09255566f, 0.5f, 1.078833f, 1}},
    {EaseType::easeInElastic, {0, -0.001953125f, -0.015625f, 0.125f, 1}},
    {EaseType::easeOutElastic, {0, 1.125f, 1.015625f, 1.003906f, 1}},
    {EaseType::easeInOutElastic, {0, -0.00390625f, 0.5f, 0.9760611f, 1}},
    {EaseType::punch, {0, -0.2165064f, -0.02706329f, 0.006765823f, 0}},
};

// The size check makes a curve added without a row fail here instead of going untested. As an
// example of a row, easeInOutQuad at 0.7 is 1 - 2 * 0.3 * 0.3 = 0.82.
TEST(TweenEase, EveryCurveFollowsItsStandardEquation) {
  ASSERT_EQ(kCurves.size(), static_cast<std::size_t>(kEaseTypeCount));
  constexpr std::array<float, 5> kPoints = {0, 0.2f, 0.5f, 0.7f, 1};
  for (const Curve& curve : kCurves) {
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
      EXPECT_NEAR(Ease(curve.type, kPoints[i]), curve.expected[i], 2e-6f)
          << EaseName(curve.type) << " at t = " << kPoints[i];
    }
  }
}

// Game data refers to the curves and loop modes by number, so names and order are fixed.
TEST(TweenEase, NamesAndNumbersFollowTheFixedOrder) {
  const EnumDescription eases = DescribeEnum(EaseType{});
  ASSERT_EQ(eases.values.size(), static_cast<std::size_t>(kEaseTypeCount));
  for (const Curve& curve : kCurves) {
    // The loop variable is a reference into the vector, so the pointer difference is the row
    // index. Iterating by value would break this.
    const int number = static_cast<int>(&curve - kCurves.data());
    EXPECT_EQ(static_cast<int>(curve.type), number);
    EXPECT_EQ(eases.values[static_cast<std::size_t>(number)].first, EaseName(curve.type));
    // The round trip also shows that no two curves share a name, since a lookup could then return
    // only one of them.
    EXPECT_EQ(EaseFromName(EaseName(curve.type)), curve.type);
  }
  EXPECT_EQ(EaseName(EaseType{}), "easeInQuad");
  EXPECT_EQ(static_cast<int>(EaseType::linear), 21);
  EXPECT_EQ(static_cast<int>(EaseType::punch), 32);
  EXPECT_FALSE(EaseFromName("easeOutNothing"));

  // Loop modes have no table here, so the count, the last entry and one lookup by name stand for
  // the whole list.
  const EnumDescription loops = DescribeEnum(LoopType{});
  ASSERT_EQ(loops.values.size(), 3u);
  EXPECT_EQ(loops.values[2], (std::pair<std::string, int>{"pingPong", 2}));
  EXPECT_EQ(LoopFromName("loop"), LoopType::loop);
}

}  // namespace
}  // namespace engine
