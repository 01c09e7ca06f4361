/*
 * Runs small looping or one-shot scene effects in a stepped world and compares the transforms they
 * produce with worked-out values. Most tests put one effect on a new object, step a frame so that
 * it starts, then step to chosen moments and read position, scale or rotation, often asking
 * whether its tween still runs. The splash tests instead build a numbered row of objects and
 * record when each begins to grow. Random delays come from the seed the shared fixture sets, so
 * each run draws the same ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/activities/ArrowEffect.h"
#include "game/activities/ButtonEffect.h"
#include "game/activities/CloudMovement.h"
#include "game/activities/Shaky.h"
#include "game/activities/SplashRemover.h"
#include "game/activities/footballEffect.h"
#include "game/activities/moveIndication.h"
#include "game/activities/punchScaleEffect.h"
#include "tests/game/activities/EffectFixture.h"

namespace game::activities_test {
namespace {

class Decorations : public EffectFixture {
 protected:
  // The largest departure on each axis from `rest`, over `seconds`.
  template <class Read>
  Vector3 Reach(Read read, double seconds, const Vector3& rest) {
    Vector3 reach;
    // Samples once after each frame and keeps a maximum per axis, so the three results may come
    // from different frames and a peak between two frames is slightly underread.
    for (long i = std::lround(seconds * 60); i > 0; --i) {
      Frames(1);
      const Vector3 now = read();
      reach.x = std::max(reach.x, std::abs(now.x - rest.x));
      reach.y = std::max(reach.y, std::abs(now.y - rest.y));
      reach.z = std::max(reach.z, std::abs(now.z - rest.z));
    }
    return reach;
  }
};

TEST_F(Decorations, MoveIndicationMovesAlongTheAxesItsOffsetsSwitchOn) {
  // An offset counts only above 0, and a z offset displaces the other two: {1, 0, 3} moves by 3
  // along z alone, while {1, 2, 0} moves on both axes.
  const struct {
    Vector3 offsets;
    Vector3 moved;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}}, {{-1, -2, -3}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}},
      {{0, 2, 0}, {0, 2, 0}}, {{0, 0, 3}, {0, 0, 3}},    {{1, 2, 0}, {1, 2, 0}},  // diagonal: the x move is replaced
      {{1, 0, 3}, {0, 0, 3}}, {{0, 2, 3}, {0, 0, 3}},    {{1, 2, 3}, {0, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offsets.x << " " << c.offsets.y << " " << c.offsets.z);
    // Each case has its own world, so the tween count of 0 at the end cannot be disturbed by the
    // case before.
    engine::World fresh;
    GameObject* marker = fresh.CreateObject("Marker");
    const Vector3 start{4, 5, 6};
    marker->GetTransform().SetPosition(start);
    auto* move = marker->AddComponent<moveIndication>();
    move->x = c.offsets.x;
    move->y = c.offsets.y;
    move->z = c.offsets.z;
    move->time = 1;
    move->easeType = engine::EaseType::linear;
    // Seventy frames are about 1.17 s, past the end of the 1 s move, so the marker must be at rest
    // and its tween gone.
    for (int i = 0; i < 70; ++i) fresh.Step(kFrame);
    EXPECT_LT(Vector3::Distance(At(*marker), start + c.moved), 1e-4f);
    EXPECT_EQ(engine::TweenSystem::Of(fresh).Count(), 0u);
  }
}

// A scene may give a negative time: the tween clock takes it as none, so the move and the
// punch are where a time of 0 puts them on the first frame.
TEST_F(Decorations, ANegativeTimeActsAsNoTime) {
  for (const float time : {0.0f, -1.0f}) {
    SCOPED_TRACE(time);
    engine::World fresh;
    GameObject* marker = fresh.CreateObject("Marker");
    auto* move = marker->AddComponent<moveIndication>();
    move->x = 2;
    move->time = time;
    GameObject* heart = fresh.CreateObject("Heart");
    heart->AddComponent<punchScaleEffect>()->time = time;
    fresh.Step(kFrame);
    fresh.Step(kFrame);
    EXPECT_LT(Vector3::Distance(At(*marker), {2, 0, 0}), 1e-4f);
    // A punch ends at the scale it began from, so with no time to play the heart reads exactly 1.
    EXPECT_EQ(Scale(*heart), Vector3(1, 1, 1));
  }
}

TEST_F(Decorations, MoveIndicationTurnsOnceEvenWithNoMove) {
  auto& move = Put<moveIndication>();
  move.rotate = 30;
  // The whole 30 degrees are there after one frame with no tween behind them; the reading two
  // seconds later shows that the turn is not added again each frame.
  Frames(1);
  EXPECT_NEAR(Euler(move.Owner()).z, 30, 1e-3f);
  EXPECT_EQ(TweenCount(), 0u);
  Seconds(2);
  EXPECT_NEAR(Euler(move.Owner()).z, 30, 1e-3f);
}

TEST_F(Decorations, MoveIndicationLoopsWithTheDesignersEaseAndLoop) {
  auto& move = Put<moveIndication>({0, 1, 0});
  move.y = 2;
  move.time = 0.5f;
  move.easeType = engine::EaseType::linear;
  move.loopType = engine::LoopType::pingPong;
  // This frame starts the move without using up any of its time. From y = 1 to 3 in 0.5 s, the
  // next 0.25 s then gives 2, another 0.25 s gives 3, and the 0.5 s way back gives 1.
  Frames(1);
  Seconds(0.25);
  EXPECT_NEAR(At(move.Owner()).y, 2, 1e-4f);
  Seconds(0.25);
  EXPECT_NEAR(At(move.Owner()).y, 3, 1e-4f);
  Seconds(0.5);
  EXPECT_NEAR(At(move.Owner()).y, 1, 1e-4f);
  EXPECT_TRUE(Tweening(move.Owner(), TweenKind::MoveTo));
}

// The single-axis choice of the punch and the shake: an axis acts only when its value is
// above 0, and with neither nothing is started.
TEST_F(Decorations, PunchAndShakeActOnlyOnAxesAboveZero) {
  const struct {
    float a, b;
    bool x, y;
  } cases[] = {{0.3f, 0, true, false}, {0, 0.3f, false, true},    {0.3f, 0.3f, true, true},
               {0, 0, false, false},   {-0.3f, -1, false, false}, {0.3f, -1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    // Objects of earlier passes stay in the world and may still be tweening; the checks hold
    // because they ask about one object and one kind of tween.
    auto& punch = Put<punchScaleEffect>();
    punch.scaleX = c.a;
    punch.scaleY = c.b;
    const Vector3 punched = Reach([&] { return Scale(punch.Owner()); }, 1, Vector3::One());
    // With an amount of 0.3 the first peak is near 0.18, so 0.05 clearly separates a punched axis
    // from an idle one.
    EXPECT_EQ(punched.x > 0.05f, c.x);
    EXPECT_EQ(punched.y > 0.05f, c.y);
    EXPECT_EQ(punched.z, 0);
    EXPECT_EQ(Tweening(punch.Owner(), TweenKind::PunchScale), c.x || c.y);

    auto& shaky = Put<Shaky>({1, 1, 1});
    shaky.shakyX = c.a;
    shaky.shakyY = c.b;
    // Half the observed second, so a shake still running at the end must have started again.
    shaky.time = 0.5f;
    const Vector3 shaken = Reach([&] { return At(shaky.Owner()); }, 1, {1, 1, 1});
    EXPECT_EQ(shaken.x > 0.01f, c.x);
    EXPECT_EQ(shaken.y > 0.01f, c.y);
    EXPECT_EQ(shaken.z, 0);
    EXPECT_EQ(Tweening(shaky.Owner(), TweenKind::ShakePosition), c.x || c.y);
  }
}

TEST_F(Decorations, PunchScaleByDefaultPunchesBothAxesEveryHalfCycleForever) {
  auto& punch = Put<punchScaleEffect>();
  const Vector3 reach = Reach([&] { return Scale(punch.Owner()); }, 1.5, Vector3::One());
  // The punch curve's first peak is about 0.6 of the amount.
  EXPECT_NEAR(reach.x, 0.3f * 0.6f, 0.03f);
  EXPECT_NEAR(reach.y, reach.x, 1e-6f);
  Seconds(30);
  EXPECT_TRUE(Tweening(punch.Owner(), TweenKind::PunchScale));
}

TEST_F(Decorations, ArrowPulsesAFifthOfASecondEachWay) {
  auto& arrow = Put<ArrowEffect>();
  Frames(1);
  // Twelve frames take the scale from 1 to 0.98 and the next twelve bring it back.
  Seconds(0.2);
  EXPECT_NEAR(Scale(arrow.Owner()).x, 0.98f, 1e-4f);
  Seconds(0.2);
  EXPECT_NEAR(Scale(arrow.Owner()).x, 1, 1e-4f);
  EXPECT_EQ(Scale(arrow.Owner()).y, 1);
}

TEST_F(Decorations, ButtonRocksFiveDegreesEachSideAtFortyFiveASecond) {
  auto& button = Put<ButtonEffect>();
  Frames(1);
  EXPECT_NEAR(Euler(button.Owner()).z, 5, 1e-3f);
  float low = 0, high = 0;
  // At 45 degrees a second a swing of 10 degrees takes about 0.22 s, so these two seconds hold
  // around nine swings and both extremes are met.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Euler angles read back from 0 to 360, so a lean of -5 arrives as 355 and has to be folded
    // before the minimum is taken.
    low = std::min(low, Signed(Euler(button.Owner()).z));
    high = std::max(high, Signed(Euler(button.Owner()).z));
  }
  EXPECT_NEAR(low, -5, 0.5f);
  EXPECT_NEAR(high, 5, 0.5f);
  EXPECT_TRUE(Tweening(button.Owner(), TweenKind::RotateTo));
}

TEST_F(Decorations, FootballSpinsForNineteenAndAHalfSecondsAndRestsAt120Degrees) {
  auto& ball = Put<footballEffect>();
  // 14645 / 750 is about 19.53 s: 19.4 s falls just before the end of the spin and 19.6 s just
  // after it.
  Seconds(19.4);
  EXPECT_TRUE(Tweening(ball.Owner(), TweenKind::RotateTo));
  Seconds(0.2);  // 14645 degrees at 750 a second
  EXPECT_FALSE(Tweening(ball.Owner(), TweenKind::RotateTo));
  EXPECT_NEAR(Euler(ball.Owner()).z, 120, 0.01f);  // -14640 + 41 turns
}

TEST_F(Decorations, CloudDriftsOnceAlongX) {
  auto& cloud = Put<CloudMovement>({-10, 3, 7});
  Seconds(15);
  // Halfway through the drift the cloud should be at the midpoint, 1.39.
  EXPECT_NEAR(At(cloud.Owner()).x, (-10 + 12.78f) / 2, 0.05f);
  Seconds(15.1);
  EXPECT_LT(Vector3::Distance(At(cloud.Owner()), {12.78f, 3, 7}), 1e-4f);
  EXPECT_FALSE(Tweening(cloud.Owner(), TweenKind::MoveTo));
}

class Splashes : public EffectFixture {
 protected:
  // "booger1" .. "booger7" at scale 0, but for `missing`.
  void MakeSplashes(int missing = 0) {
    for (int i = 1; i <= 7; ++i) {
      // The misnamed object keeps its slot in the list, so index i still stands for number i + 1.
      GameObject* splash = Make(i == missing ? "puddle" : "booger" + std::to_string(i));
      splash->GetTransform().SetLocalScale({0, 0, 1});
      splashes.push_back(splash);
    }
    // Added last, so that the splashes already exist when their names are looked up.
    Put<SplashRemover>();
  }
  // The second at which each splash began to grow; -1 for one that never did.
  std::vector<double> GrowthStarts(double seconds) {
    std::vector<double> starts(splashes.size(), -1);
    for (long frame = 1; frame <= std::lround(seconds * 60); ++frame) {
      Frames(1);
      for (std::size_t i = 0; i < splashes.size(); ++i) {
        // Only the first frame with a scale above 0 is recorded, which is why the splashes must
        // begin at x scale 0.
        if (starts[i] < 0 && Scale(*splashes[i]).x > 0) starts[i] = frame / 60.0;
      }
    }
    return starts;
  }
  std::vector<GameObject*> splashes;
};

TEST_F(Splashes, EachPopsInAfterADelayOfItsOwnBetweenOneAndThreeAndAHalfSeconds) {
  MakeSplashes();
  const std::vector<double> starts = GrowthStarts(4.5);
  for (double start : starts) {
    EXPECT_GE(start, 1);
    EXPECT_LE(start, 3.5 + 2 * kFrameSeconds);
  }
  // Two of the seven draws may land on the same frame, so five different times are enough; one
  // shared delay would give a single time.
  EXPECT_GE(std::set<double>(starts.begin(), starts.end()).size(), 5u) << "the delays are drawn one by one";
  for (GameObject* splash : splashes) EXPECT_EQ(Scale(*splash), Vector3(1, 1, 1));
}

TEST_F(Splashes, StopAtTheFirstMissingOne) {
  // With the fourth absent, numbers 1 to 3 grow, while 5 to 7 stay at -1 although they exist.
  MakeSplashes(4);
  const std::vector<double> starts = GrowthStarts(4);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(starts[static_cast<std::size_t>(i)] > 0, i < 3) << "booger" << i + 1;
}

}  // namespace
}  // namespace game::activities_test
