/*
 * Checks how SDL input becomes engine input: key codes turn into names that FindKey must also
 * know, held movement keys into a direction, and raw axis values into the range -1 to 1. These are
 * plain function calls, so no window is opened.
 */
#include "platform/sdl_gl/KeyMap.h"

#include <gtest/gtest.h>

#include "platform/input/KeyNames.h"

namespace engine::desktop {
namespace {

TEST(KeyMapTest, NamesMatchTheEngineTable) {
  const struct {
    SDL_Keycode code;
    std::string_view name;
  } cases[] = {{SDLK_a, "a"},         {SDLK_z, "z"},     {SDLK_0, "0"},           {SDLK_9, "9"},
               {SDLK_SPACE, "space"}, {SDLK_F12, "f12"}, {SDLK_LSHIFT, "left shift"}, {SDLK_BACKQUOTE, "`"}};
  for (const auto& c : cases) {
    ASSERT_EQ(EngineKeyName(c.code), c.name) << c.name;
    EXPECT_TRUE(FindKey(*EngineKeyName(c.code))) << c.name;
  }
  EXPECT_FALSE(EngineKeyName(SDLK_PRINTSCREEN));
}

TEST(KeyMapTest, EveryMappedKeyIsKnownToTheEngine) {
  for (SDL_Keycode code = 0; code < 128; ++code) {
    if (const auto name = EngineKeyName(code)) {
      EXPECT_TRUE(FindKey(*name)) << *name;
    }
  }
  // SDL gives keys without a character codes far above 127, so the loop above cannot reach these.
  for (SDL_Keycode code : {SDLK_F1, SDLK_UP, SDLK_PAGEDOWN, SDLK_RALT, SDLK_CAPSLOCK, SDLK_INSERT}) {
    ASSERT_TRUE(EngineKeyName(code));
    EXPECT_TRUE(FindKey(*EngineKeyName(code))) << *EngineKeyName(code);
  }
}

TEST(KeyMapTest, MovementKeysMakeAStickDirection) {
  EXPECT_EQ(StickFromKeys({}), Vector2(0, 0));
  EXPECT_EQ(StickFromKeys({.up = true}), Vector2(0, 1));
  EXPECT_EQ(StickFromKeys({.left = true}), Vector2(-1, 0));
  EXPECT_EQ(StickFromKeys({.up = true, .down = true}), Vector2(0, 0));
  const Vector2 diagonal = StickFromKeys({.down = true, .right = true});
  EXPECT_NEAR(diagonal.x, 0.7071f, 1e-4);
  EXPECT_NEAR(diagonal.y, -0.7071f, 1e-4);
}

TEST(KeyMapTest, StickAxisHasADeadZoneAndReachesFull) {
  EXPECT_EQ(StickAxis(0), 0);
  EXPECT_EQ(StickAxis(5000), 0);
  EXPECT_FLOAT_EQ(StickAxis(32767), 1);
  // The raw range is uneven, -32768 to 32767, yet both ends must give exactly full; dividing by
  // 32767 alone would overshoot at the negative end.
  EXPECT_FLOAT_EQ(StickAxis(-32768), -1);
  EXPECT_GT(StickAxis(8000), 0);
  EXPECT_LT(StickAxis(8000), 0.1f);
}

}  // namespace
}  // namespace engine::desktop
