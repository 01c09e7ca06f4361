/*
 * Runs timed effects that wait, tween and then start their next stage, and samples them just
 * before and after the moments when a stage should change. Tests set the public fields right after
 * Put and before the first frame. Expected times follow from angle divided by speed plus the
 * delays. The SlideEffect test stands apart: it needs no world and checks a flag shared by the
 * whole class.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/activities/DhakanEffect.h"
#include "game/activities/RotatoryEffect.h"
#include "game/activities/RotatoryLoop.h"
#include "game/activities/SlideEffect.h"
#include "game/activities/ZoomInOut.h"
#include "game/activities/dropFallingEffect.h"
#include "tests/game/activities/EffectFixture.h"

namespace game::activities_test {
namespace {

using SequencedEffects = EffectFixture;

// Each half replaces the last in the frame it ends, before that one writes its end
// value, so the extremes fall one frame's step short.
TEST_F(SequencedEffects, ZoomInOutAlternatesAroundOneWhateverTheSceneScale) {
  auto& zoom = Put<ZoomInOut>();
  zoom.GetTransform().SetLocalScale({2, 2, 2});
  zoom.x = 0.1f;
  zoom.y = 0.2f;
  zoom.time = 0.5f;
  Frames(1);
  // The first second lets the scale leave its scene value of 2; otherwise that value would count
  // as the highest. The 120 frames after it cover two full cycles of two 0.5 s halves.
  Seconds(1);
  Vector3 low = Scale(zoom.Owner()), high = low;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    low = Vector3::Min(low, Scale(zoom.Owner()));
    high = Vector3::Max(high, Scale(zoom.Owner()));
  }
  EXPECT_LT(Vector3::Distance(low, {0.9f, 0.8f, 2}), 0.02f);
  EXPECT_LT(Vector3::Distance(high, {1.1f, 1.2f, 2}), 0.02f);
}

TEST_F(SequencedEffects, ZoomInOutAtZeroKeepsTweeningToOne) {
  auto& zoom = Put<ZoomInOut>();
  zoom.GetTransform().SetLocalScale({3, 3, 3});
  zoom.time = 0.5f;
  Frames(1);
  // Samples fall in the middle of a half and at its end. With no amplitude set both halves aim at
  // 1, yet a tween must still be running at each middle.
  for (int half = 0; half < 6; ++half) {
    Seconds(0.25);
    EXPECT_TRUE(Tweening(zoom.Owner(), TweenKind::ScaleTo)) << half;
    Seconds(0.25);
  }
  EXPECT_LT(Vector3::Distance(Scale(zoom.Owner()), {1, 1, 3}), 1e-4f);
}

// The angle is an absolute target: from 30 to 90 takes 0.67 s after the 0.5 s delay, ending near
// 1.17 s. The way back starts at 2 s and needs 90 / 90 = 1 s.
TEST_F(SequencedEffects, RotatoryEffectTurnsAfterItsDelayAndReturnsToZeroNotToItsStart) {
  auto& lever = Put<RotatoryEffect>();
  lever.GetTransform().SetEulerAngles({0, 0, 30});
  lever.angleAxis = "z";
  lever.angle = 90;
  lever.speed = 90;
  lever.time = 1;
  lever.Delay = 0.5f;
  Frames(1);
  Seconds(0.45);
  EXPECT_NEAR(Euler(lever.Owner()).z, 30, 1e-3f);
  Seconds(0.75);  // 60 degrees at 90 a second
  EXPECT_NEAR(Euler(lever.Owner()).z, 90, 1e-3f);
  Seconds(0.75);  // held until time + Delay after the turn began
  EXPECT_NEAR(Euler(lever.Owner()).z, 90, 1e-3f);
  Seconds(1.1);
  EXPECT_NEAR(Signed(Euler(lever.Owner()).z), 0, 1e-3f);
  EXPECT_FALSE(Tweening(lever.Owner(), TweenKind::RotateTo));
}

// A leg lasts 40 / 40 = 1 s after a delay of 1 s, so the sign reaches 40 degrees at 2 s and is
// back at 0 at 3 s, with the loop still running.
TEST_F(SequencedEffects, RotatoryLoopTurnsWithTheDesignersLoop) {
  auto& sign = Put<RotatoryLoop>();
  sign.angleAxis = "y";
  sign.angle = 40;
  sign.speed = 40;
  sign.Delay = 1;
  sign.easeType = engine::EaseType::linear;
  sign.loopType = engine::LoopType::pingPong;
  Frames(1);
  Seconds(0.9);
  EXPECT_FALSE(Tweening(sign.Owner(), TweenKind::RotateTo));
  Seconds(1.1);
  EXPECT_NEAR(Euler(sign.Owner()).y, 40, 1e-3f);
  Seconds(1);
  EXPECT_NEAR(Signed(Euler(sign.Owner()).y), 0, 1e-3f);
  EXPECT_TRUE(Tweening(sign.Owner(), TweenKind::RotateTo));
}

// Counts the named message a lid sends it.
class LidListener : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LidListener";
  // Registration under this name lets postActionName reach the method as a string.
  static void Describe(engine::ClassBuilder<LidListener>& c) { c.Method("LidOpened", &LidListener::LidOpened); }
  void LidOpened() { ++heard; }
  int heard = 0;
};

// The message comes from a timer of 1 + 0.5 s, independent of the 80 / 10 = 8 s swing. Checks at
// 1.45 s and 1.55 s bracket it, and the last ones show that the end of the swing sends no second
// message.
TEST_F(SequencedEffects, DhakanEffectTellsItsTargetAtTimePlusDelayEvenBeforeTheLidIsOpen) {
  auto& listener = Put<LidListener>();
  auto& lid = Put<DhakanEffect>();
  lid.rotationAlong = "x";
  lid.angle = 80;
  lid.speed = 10;  // 8 s of swing
  lid.time = 1;
  lid.delay = 0.5f;
  lid.targetObject = &listener.Owner();
  lid.postActionName = "LidOpened";
  Frames(1);
  Seconds(1.45);
  EXPECT_EQ(listener.heard, 0);
  Seconds(0.1);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_TRUE(Tweening(lid.Owner(), TweenKind::RotateTo)) << "the lid is still opening";
  EXPECT_LT(Euler(lid.Owner()).x, 80);
  Seconds(10);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_NEAR(Euler(lid.Owner()).x, 80, 1e-3f);
}

TEST_F(SequencedEffects, DhakanEffectSendsNothingWithoutATargetOrAName) {
  const struct {
    bool target;
    const char* name;
  } cases[] = {{false, "LidOpened"}, {true, ""}};
  for (const auto& c : cases) {
    auto& listener = Put<LidListener>();
    auto& lid = Put<DhakanEffect>();
    lid.time = 1;
    if (c.target) lid.targetObject = &listener.Owner();
    lid.postActionName = c.name;
    Seconds(1.5);
    EXPECT_EQ(listener.heard, 0);
  }
}

// The first fall goes from y 5 to 1, so it is at 3 halfway and keeps z 7. Later falls run from (3,
// 4) to (2, 1) and pass (2.5, 2.5). Both last 1 s, and the drop jumps back up as a fall ends.
TEST_F(SequencedEffects, DropFallsFromItsScenePlaceThenFromItsStartAtZEqualsZero) {
  auto& drop = Put<dropFallingEffect>({2, 5, 7});
  drop.finalx = 2;
  drop.finaly = 1;
  drop.initialx = 3;
  drop.initialy = 4;
  drop.time = 1;
  Frames(1);
  Seconds(0.5);
  EXPECT_LT(Vector3::Distance(At(drop.Owner()), {2, 3, 7}), 1e-4f);
  Seconds(0.5);
  EXPECT_LT(Vector3::Distance(At(drop.Owner()), {3, 4, 0}), 1e-4f) << "reset to z = 0";
  Seconds(0.5);
  EXPECT_LT(Vector3::Distance(At(drop.Owner()), {2.5f, 2.5f, 0}), 1e-4f);
  Seconds(0.5);
  EXPECT_LT(Vector3::Distance(At(drop.Owner()), {3, 4, 0}), 1e-4f);
}

// The flag is static, so the first check relies on nothing earlier in the process having cleared
// it. The test leaves it true again.
TEST(SlideEffect, ItsSharedFlagStartsTrueAndRotateDoneSetsIt) {
  EXPECT_TRUE(SlideEffect::isSlideEffectDone);
  SlideEffect::isSlideEffectDone = false;
  SlideEffect::rotateDone();
  EXPECT_TRUE(SlideEffect::isSlideEffectDone);
}

}  // namespace
}  // namespace game::activities_test
