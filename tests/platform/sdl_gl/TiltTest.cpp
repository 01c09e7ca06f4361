/*
 * Checks that held keys and a controller's accelerometer both give gravity as a phone would report
 * it, in units of g: x to the right, y towards the phone's top, z out of its screen, so lying flat
 * is (0, 0, -1).
 */
#include "platform/sdl_gl/Tilt.h"

#include <SDL_sensor.h>
#include <gtest/gtest.h>

namespace engine::desktop {
namespace {

// One held key tilts by 30 degrees.
constexpr float kSin30 = 0.5f;
constexpr float kCos30 = 0.8660254f;

TEST(Tilt, HeldKeysTiltAPhoneLyingFlat) {
  const struct {
    TiltKeys keys;
    Vector3 expected;
  } cases[] = {
      {{}, {0, 0, -1}},
      {{.right = true}, {kSin30, 0, -kCos30}},
      {{.left = true}, {-kSin30, 0, -kCos30}},
      {{.away = true}, {0, kSin30, -kCos30}},
      {{.toward = true}, {0, -kSin30, -kCos30}},
      {{.left = true, .right = true}, {0, 0, -1}},
      {{.away = true, .right = true}, {kSin30 * kCos30, kSin30, -kCos30 * kCos30}},
  };
  for (const auto& c : cases) {
    const Vector3 a = AccelerationFromKeys(c.keys);
    EXPECT_LT(Vector3::Distance(a, c.expected), 1e-5f) << a.x << " " << a.y << " " << a.z;
    EXPECT_NEAR(a.Magnitude(), 1, 1e-5f) << "gravity keeps its length";
  }
}

TEST(Tilt, TheEditingBlockHoldsTheTiltKeys) {
  TiltKeys keys;
  EXPECT_TRUE(SetTiltKey(keys, SDLK_HOME, true));
  EXPECT_TRUE(SetTiltKey(keys, SDLK_PAGEDOWN, true));
  // A key outside the block is refused, and the flags set before it stay.
  EXPECT_FALSE(SetTiltKey(keys, SDLK_w, true));
  EXPECT_TRUE(keys.away && keys.right && !keys.left && !keys.toward);
  EXPECT_TRUE(SetTiltKey(keys, SDLK_HOME, false));
  EXPECT_FALSE(keys.away);
}

// SDL gives the push against gravity in m/s², so each reading is scaled to g and turned to
// gravity's own direction: x from -x, y from z, z from -y.
TEST(Tilt, AControllerHeldFlatReadsAsAPhoneLyingFlat) {
  const struct {
    float reading[3];
    Vector3 expected;
  } cases[] = {
      {{0, SDL_STANDARD_GRAVITY, 0}, {0, 0, -1}},  // at rest in the hands
      {{-SDL_STANDARD_GRAVITY, 0, 0}, {1, 0, 0}},  // right side down
      {{0, 0, SDL_STANDARD_GRAVITY}, {0, 1, 0}},   // far edge down: the phone's top dips
      {{0, -SDL_STANDARD_GRAVITY, 0}, {0, 0, 1}},  // upside down
  };
  for (const auto& c : cases) {
    EXPECT_LT(Vector3::Distance(AccelerationFromController(c.reading), c.expected), 1e-6f);
  }
}

}  // namespace
}  // namespace engine::desktop
