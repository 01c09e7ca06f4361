/*
 * Checks the screen fade by stepping a World and reading the cover, which runs from 0 for a clear
 * screen to 1 for a full one. A fade advances with scaled time and starts from the cover at the
 * moment of the call. Each test creates its World before it asks for ScreenFade::Instance().
 */
#include "platform/fade/ScreenFade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "support/EventRecorder.h"

namespace engine {
namespace {

using test::EventRecorder;

constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

// Rounds to whole frames of 1/60 s, so 1.25 s becomes 75 steps.
void RunSeconds(World& world, double seconds) {
  for (long frames = std::lround(seconds * 60); frames > 0; --frames) world.Step(kFrame);
}

TEST(ScreenFade, CoversOverItsTimeInScaledTimeAndTurnsBackFromWhereItIs) {
  World world;
  EventRecorder events;
  ScreenFade& fade = ScreenFade::Instance();
  fade.color = {1, 1, 1, 0.8f};
  EXPECT_EQ(fade.Cover(), 0);

  fade.FadeOut(2.5f);
  EXPECT_EQ(fade.Cover(), 0) << "the call returns at once";
  EXPECT_TRUE(fade.Fading());
  RunSeconds(world, 1.25);
  EXPECT_FLOAT_EQ(fade.Cover(), 0.5f);
  // The alpha of the colour is multiplied by the cover: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(fade.OverlayColor().a, 0.4f);
  world.SetTimeScale(0);
  RunSeconds(world, 1);
  EXPECT_FLOAT_EQ(fade.Cover(), 0.5f) << "frozen with the game";
  world.SetTimeScale(1);
  RunSeconds(world, 1.25);
  EXPECT_EQ(fade.Cover(), 1);
  EXPECT_FALSE(fade.Fading());

  fade.FadeIn(2.5f);
  RunSeconds(world, 1.25);
  EXPECT_FLOAT_EQ(fade.Cover(), 0.5f);
  fade.FadeOut(1);
  RunSeconds(world, 0.5);
  EXPECT_FLOAT_EQ(fade.Cover(), 0.75f) << "from the half-covered screen to full in 1 s";

  EXPECT_EQ(events.Named("fade"), (std::vector<EventFields>{{{"direction", "out"}, {"seconds", 2.5}},
                                                            {{"direction", "in"}, {"seconds", 2.5}},
                                                            {{"direction", "out"}, {"seconds", 1}}}));
}

TEST(ScreenFade, NoTimeOrABadOneJumpsAtOnce) {
  World world;
  EventRecorder events;
  ScreenFade& fade = ScreenFade::Instance();
  fade.FadeOut(0);
  EXPECT_EQ(fade.Cover(), 1);
  fade.FadeIn(-3);
  EXPECT_EQ(fade.Cover(), 0);
  fade.FadeOut(NAN);
  EXPECT_EQ(fade.Cover(), 1);
  // Of the three calls, with 0, -3 and NaN, just one logs a warning, though all of them jump.
  EXPECT_EQ(events.Log("warning").size(), 1u);
}

TEST(ScreenFade, InstanceIsTheSceneOneOrOneThatOutlivesSceneLoads) {
  {
    World world;
    ScreenFade& made = ScreenFade::Instance();
    EXPECT_EQ(made.Owner().Name(), "ScreenFade");
    world.DestroyScene();
    // The fade outlives the scene, so Instance must return it again and not create a second
    // object.
    EXPECT_EQ(&ScreenFade::Instance(), &made);
    EXPECT_EQ(world.ObjectCount(), 1u);
  }
  World world;
  // A fade already placed in the scene is used as it is, whatever its object is called.
  auto* placed = world.CreateObject("Overlay")->AddComponent<ScreenFade>();
  placed->color = Color::Red();
  EXPECT_EQ(&ScreenFade::Instance(), placed);
}

}  // namespace
}  // namespace engine
