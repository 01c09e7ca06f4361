/*
 * Checks colour mixing and arithmetic with exact equality, which works because the chosen
 * fractions are exact in binary floating point.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"

namespace engine {
namespace {

TEST(Color, LerpMixesEveryChannelAndClampsT) {
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), 2), Color::Blue());
  EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), -1), Color::Red());
}

TEST(Color, ArithmeticActsOnAllFourChannels) {
  // Alpha adds like the other channels and sums are not clamped, so two opaque colours give an
  // alpha of 2.
  EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
  EXPECT_EQ(Color::White() - Color::Gray(), Color(0.5f, 0.5f, 0.5f, 0));
  EXPECT_EQ(Color::Red() * Color::Gray(), Color(0.5f, 0, 0, 1));
  EXPECT_EQ(Color::White() * 0.5f, 0.5f * Color::White());
  EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace engine
