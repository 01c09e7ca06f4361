/*
 * Runs tweens in a real World, one fixed frame at a time, and compares positions, angles, scales
 * and callback counts with values worked out by hand. A test builds a tween with chained calls,
 * hands it to the world's TweenSystem with Start, steps the world and then reads the object's
 * transform. Start's result tells whether the tween was accepted. The fixture gives every test a
 * fresh world whose clock starts at zero, while a listener component counts completion callbacks
 * and a second component restarts a tween from a routine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace engine {
namespace {

// The world is stepped in whole clock ticks, while the expected values are worked out in seconds.
// Both constants must describe the same frame length.
constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;
constexpr double kFrameSeconds = 1.0 / 60;

// The described method name is what OnComplete("Done") refers to. The optional function runs after
// the count is raised, so it can tell the first call from later ones.
class Listener : public Component {
 public:
  static constexpr const char* kTypeName = "TweenListener";
  static void Describe(ClassBuilder<Listener>& c) { c.Method("Done", &Listener::Done); }
  int done = 0;
  std::function<void()> then;
  void Done() {
    ++done;
    if (then) then();
  }
};

// Falls to y = -1 and is put back at the top every half second, by a routine that waits
// exactly as long as the fall lasts.
class Dropper : public Component {
 public:
  static constexpr const char* kTypeName = "TweenDropper";
  static void Describe(ClassBuilder<Dropper>&) {}
  void Start() override { StartRoutine(Fall()); }
  // The position is reset before the loop comes round, so each fall starts from 0 with the same
  // arguments as the last. That makes it an identical tween, which would be dropped if the old one
  // still counted as running.
  Routine Fall() {
    for (;;) {
      Tween::MoveTo(Owner()).Y(-1).Time(0.5f).Ease(EaseType::linear).Start();
      co_await WaitForSeconds{0.5f};
      GetTransform().SetPosition({0, 0, 0});
    }
  }
};

class TweenTest : public testing::Test {
 protected:
  GameObject* Make(const char* name, Vector3 position = {}, GameObject* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    object->GetTransform().SetLocalPosition(position);
    return object;
  }
  // Rounds to whole frames, so that a quotient just under an integer does not lose one: 0.5 s is
  // 30 steps. These are unscaled frames, whatever the time scale.
  void Run(double seconds) {
    for (long i = std::lround(seconds / kFrameSeconds); i > 0; --i) world.Step(kFrame);
  }
  // The scaled time at which the tween of that kind stopped running.
  double SecondsUntilEnd(GameObject& object, TweenKind kind, double limit = 60) {
    while (Tweens().IsRunning(object, kind) && world.Clock().Time() < limit) world.Step(kFrame);
    // This is the world's clock, not the time since the call, so a test that starts a tween later
    // subtracts its own start time. The limit is on the same clock and keeps a tween that never
    // ends from hanging the test.
    return world.Clock().Time();
  }
  TweenSystem& Tweens() { return TweenSystem::Of(world); }
  static float Z(const GameObject& object) { return object.GetTransform().EulerAngles().z; }

  World world;
};

// Both pieces start at world height 1, as the hub stands at 1 and they lie at local 0. Y(3) thus
// means two metres up in world space for one piece and local height 3 for the other, while x,
// which is not named, stays as it was.
TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoInWorldSpaceAndOtherComponentsKeepTheirValues) {
  GameObject* hub = Make("Hub", {0, 1, 0});
  GameObject* world_piece = Make("WorldPiece", {1, 0, 0}, hub);
  GameObject* local_piece = Make("LocalPiece", {1, 0, 0}, hub);
  ASSERT_TRUE(Tween::MoveTo(*world_piece).Y(3).Start());
  ASSERT_TRUE(Tween::MoveTo(*local_piece).Y(3).Local().Start());

  Run(0.5);
  // easeOutExpo at half time is 1 - 2^-5.
  EXPECT_NEAR(world_piece->GetTransform().Position().y, 1 + 2 * 0.96875f, 1e-5f);
  Run(0.5);
  EXPECT_EQ(world_piece->GetTransform().Position(), (Vector3{1, 3, 0}));
  EXPECT_EQ(local_piece->GetTransform().LocalPosition(), (Vector3{1, 3, 0}));
  EXPECT_EQ(Tweens().Count(), 0u);
}

// Only one turn is taken off, not as many as would fit: 900 becomes 540, not 180. The end angle
// alone can't show this, since both look the same, so the test also measures how long the turn
// takes.
TEST_F(TweenTest, RotateToWrapsEachAngleOnceBeforeItStarts) {
  // A jigsaw piece told to turn to 900 degrees turns through 540 and ends at 180.
  GameObject* piece = Make("Piece");
  Tween::RotateTo(*piece).Z(900).Speed(220).Ease(EaseType::linear).Start();
  Run(1);
  EXPECT_NEAR(Z(*piece), 220, 1e-3f);
  const double piece_end = SecondsUntilEnd(*piece, TweenKind::RotateTo);
  // A tween ends on a frame boundary, so the measured time may exceed the exact duration by less
  // than one frame.
  EXPECT_GE(piece_end, 540.0 / 220);
  EXPECT_LT(piece_end, 540.0 / 220 + kFrameSeconds);
  EXPECT_NEAR(Z(*piece), 180, 1e-3f);
  EXPECT_NEAR(piece->GetTransform().EulerAngles().x, 0, 1e-3f);

  // A ball turned to 5 degrees and sent to -15000 aims at -14640: 14645 degrees, not 15005.
  GameObject* ball = Make("Ball");
  ball->GetTransform().Rotate({0, 0, 5});
  const double ball_start = world.Clock().Time();
  Tween::RotateTo(*ball).Z(-15000).Speed(750).Ease(EaseType::linear).Start();
  Run(10);
  // That is -7495 degrees, which 21 full turns bring to 65.
  EXPECT_NEAR(Z(*ball), 65, 0.01f);  // 5 - 7500 degrees
  const double ball_spin = SecondsUntilEnd(*ball, TweenKind::RotateTo) - ball_start;
  EXPECT_GE(ball_spin, 14645.0 / 750);
  EXPECT_LT(ball_spin, 14645.0 / 750 + kFrameSeconds);
  EXPECT_NEAR(Z(*ball), 120, 0.01f);  // -14640 + 41 turns
}

TEST_F(TweenTest, APingPongRotationRocksBetweenItsStartAndItsTarget) {
  // A button turned to 5 degrees rocks to -5 and back, 10 degrees each way at 45 a second.
  GameObject* button = Make("Button");
  button->GetTransform().Rotate({0, 0, 5});
  Tween::RotateTo(*button).Z(-5).Speed(45).Ease(EaseType::linear).Loop(LoopType::pingPong).Start();
  Run(0.1);
  EXPECT_NEAR(Z(*button), 0.5f, 1e-3f);
  Run(0.3);  // 0.4 s: 0.178 s on the way back from -5
  // One way takes 10 / 45 = 0.222 s, so 0.178 s of the way back covers 8 degrees and the angle is
  // 3.
  EXPECT_NEAR(Z(*button), -5 + 45 * (0.4f - 10.0f / 45), 1e-3f);
  Run(10);
  EXPECT_TRUE(Tweens().IsRunning(*button, TweenKind::RotateTo));
}

// Duration is the length of the change divided by the speed: the move (3, 4) is 5 long and takes 1
// s at 5 a second, although its time says 10. Zero and negative speeds leave the time in charge.
TEST_F(TweenTest, ASpeedDecidesTheDurationFromTheDistance) {
  struct Case {
    const char* name;
    std::function<Tween(GameObject&)> make;
    double seconds;
  };
  const std::vector<Case> cases = {
      {"move 5 m at 5 m/s, whatever the time",
       [](GameObject& o) { return Tween::MoveTo(o).X(3).Y(4).Time(10).Speed(5); }, 1},
      {"scale by 0.02 at 0.1 a second", [](GameObject& o) { return Tween::ScaleTo(o).X(0.98f).Speed(0.1f); }, 0.2},
      {"rotate 90 degrees at 45 a second", [](GameObject& o) { return Tween::RotateTo(o).Y(-90).Speed(45); }, 2},
      {"shake by an amount 0.5 long at 1 a second",
       [](GameObject& o) { return Tween::ShakePosition(o).X(0.3f).Y(0.4f).Speed(1); }, 0.5},
      {"time alone", [](GameObject& o) { return Tween::MoveTo(o).X(1).Time(0.5f); }, 0.5},
      {"a speed of 0 is no speed", [](GameObject& o) { return Tween::MoveTo(o).X(1).Time(0.5f).Speed(0); }, 0.5},
      {"a negative speed is no speed", [](GameObject& o) { return Tween::MoveTo(o).X(1).Time(0.5f).Speed(-2); }, 0.5},
  };
  for (const Case& each : cases) {
    // A new object for each case keeps the tweens from replacing one another.
    GameObject* object = Make(each.name);
    const double start = world.Clock().Time();
    Tween tween = each.make(*object);
    ASSERT_TRUE(tween.Start()) << each.name;
    const double took = SecondsUntilEnd(*object, tween.Args().kind) - start;
    EXPECT_GE(took, each.seconds - 1e-6) << each.name;
    EXPECT_LT(took, each.seconds + kFrameSeconds) << each.name;
  }
}

TEST_F(TweenTest, ATweenOfTheSameKindReplacesTheRunningOneWithoutItsCallback) {
  GameObject* piece = Make("Piece");
  auto* listener = piece->AddComponent<Listener>();
  Tween::MoveTo(*piece).X(4).Time(1).Ease(EaseType::linear).OnComplete("Done").Start();
  Run(0.5);
  ASSERT_TRUE(Tween::MoveTo(*piece).Y(2).Time(1).Ease(EaseType::linear).Start());
  Run(1);
  // The first move was halfway, at x = 2, when it was replaced. The second names only y, so x
  // stays at 2.
  EXPECT_EQ(piece->GetTransform().Position(), (Vector3{2, 2, 0}));
  EXPECT_EQ(listener->done, 0);

  // Another kind runs beside it.
  Tween::MoveTo(*piece).X(0).Time(1).Start();
  EXPECT_TRUE(Tween::ScaleTo(*piece).X(2).Time(1).Start());
  Run(1);
  EXPECT_EQ(piece->GetTransform().Position().x, 0);
  EXPECT_EQ(piece->GetTransform().LocalScale().x, 2);
}

TEST_F(TweenTest, ATweenStillInItsDelayIsReplacedToo) {
  GameObject* piece = Make("Piece");
  Tween::MoveTo(*piece).X(4).Delay(1).Start();
  Run(0.5);
  ASSERT_TRUE(Tween::MoveTo(*piece).Y(2).Time(0.5f).Start());
  // Long enough for the first move to have begun after its delay, had it survived, and to have
  // shifted x.
  Run(2);
  EXPECT_EQ(piece->GetTransform().Position(), (Vector3{0, 2, 0}));
}

TEST_F(TweenTest, AnIdenticalTweenIsDroppedAndTheRunningOneKeepsItsProgress) {
  GameObject* piece = Make("Piece");
  auto start = [&] { return Tween::MoveTo(*piece).X(4).Time(1).Ease(EaseType::linear).Start(); };
  ASSERT_TRUE(start());
  Run(0.5);
  EXPECT_FALSE(start());
  Run(0.5);
  EXPECT_FALSE(Tweens().IsRunning(*piece, TweenKind::MoveTo));
  // Had the second call restarted the move from x = 2, the piece would only be at 3 now and still
  // be moving.
  EXPECT_EQ(piece->GetTransform().Position().x, 4);
}

TEST_F(TweenTest, TwoMovesInOneFrameLeaveTheLaterOne) {
  GameObject* marker = Make("Marker");
  Tween::MoveTo(*marker).X(1).Time(1).Start();
  Tween::MoveTo(*marker).X(1).Y(1).Time(1).Start();
  Run(1);
  EXPECT_EQ(marker->GetTransform().Position(), (Vector3{1, 1, 0}));
}

// The routine wakes in the frame the fall ends, before the tween phase writes its last
// value: the identical fall it starts must run, not be taken for the one that is over.
TEST_F(TweenTest, ATweenWhoseTimeIsUpDoesNotStopTheSameTweenStartingAgain) {
  GameObject* drop = Make("Drop");
  drop->AddComponent<Dropper>();
  Run(0.75);
  // Started in frame 1; the second fall began in frame 31 and is 14 frames along.
  EXPECT_NEAR(drop->GetTransform().Position().y, -14.0f / 30, 1e-5f);
}

TEST_F(TweenTest, LoopModesRepeatForever) {
  struct Case {
    LoopType loop;
    EaseType ease;
    std::vector<float> x;  // at 0.5, 1, 1.5, 2 and 2.5 s
  };
  // The easeInQuad row shows that the way back runs the same curve in reverse: at 1.5 s it gives
  // 0.25, where easing afresh from the far end would give 0.75. In loop mode the end of a pass
  // already counts as the start of the next, hence 0 at 1 s.
  const std::vector<Case> cases = {
      {LoopType::pingPong, EaseType::linear, {0.5f, 1, 0.5f, 0, 0.5f}},
      {LoopType::pingPong, EaseType::easeInQuad, {0.25f, 1, 0.25f, 0, 0.25f}},
      {LoopType::loop, EaseType::linear, {0.5f, 0, 0.5f, 0, 0.5f}},
  };
  for (const Case& each : cases) {
    GameObject* piece = Make("Piece");
    auto* listener = piece->AddComponent<Listener>();
    Tween::MoveTo(*piece).X(1).Time(1).Ease(each.ease).Loop(each.loop).OnComplete("Done").Start();
    for (float expected : each.x) {
      Run(0.5);
      EXPECT_NEAR(piece->GetTransform().Position().x, expected, 1e-6f)
          << LoopName(each.loop) << " " << EaseName(each.ease);
    }
    EXPECT_TRUE(Tweens().IsRunning(*piece, TweenKind::MoveTo));
    EXPECT_EQ(listener->done, 0) << "a looping tween never completes";
    world.Destroy(piece);
  }
}

TEST_F(TweenTest, TheCallbackReachesItsReceiverOnceInTheFrameTheTweenEnds) {
  GameObject* piece = Make("Piece");
  GameObject* board = Make("Board");
  auto* own = piece->AddComponent<Listener>();
  auto* other = board->AddComponent<Listener>();
  Tween::ScaleTo(*piece).X(2).Time(0.5f).OnComplete("Done").Start();
  Tween::MoveTo(*piece).X(2).Time(0.5f).OnComplete("Done", board).Start();
  // The finished tween is gone before its callback runs, so the same tween can start again.
  other->then = [&] {
    // Restarting on the first call only keeps the callback from starting tweens without end.
    if (other->done == 1) {
      EXPECT_TRUE(Tween::MoveTo(*piece).X(2).Time(0.5f).OnComplete("Done", board).Start());
    }
  };
  Run(0.5 - kFrameSeconds);
  EXPECT_EQ(own->done + other->done, 0);
  Run(kFrameSeconds);
  EXPECT_EQ(own->done, 1);
  EXPECT_EQ(other->done, 1);
  // The one started by the callback lasts its whole half second from there.
  Run(0.5 - kFrameSeconds);
  EXPECT_EQ(other->done, 1);
  Run(kFrameSeconds);
  EXPECT_EQ(own->done, 1);
  EXPECT_EQ(other->done, 2);
}

TEST_F(TweenTest, ATweenWithNothingToDoEndsInItsFirstFrame) {
  GameObject* lid = Make("Lid");
  auto* listener = lid->AddComponent<Listener>();
  // No axis is named, so the distance is 0 and so is the duration. Such a tween completes and
  // calls back even though it is set to loop.
  Tween::RotateTo(*lid).Speed(30).Loop(LoopType::loop).OnComplete("Done").Start();
  world.Step(kFrame);
  EXPECT_EQ(listener->done, 1);
}

TEST_F(TweenTest, ATweenPausesWhileItsObjectIsInactive) {
  GameObject* hub = Make("Hub");
  GameObject* piece = Make("Piece", {}, hub);
  Tween::MoveTo(*piece).X(1).Time(1).Ease(EaseType::linear).Start();
  Run(0.5);
  // Switching off the parent is enough to pause the child's tween, and the second spent inactive
  // does not count towards it.
  hub->SetActive(false);
  Run(1);
  EXPECT_EQ(piece->GetTransform().Position().x, 0.5f);
  hub->SetActive(true);
  Run(0.25);
  EXPECT_EQ(piece->GetTransform().Position().x, 0.75f);
  Run(0.25);
  EXPECT_FALSE(Tweens().IsRunning(*piece, TweenKind::MoveTo));
  EXPECT_EQ(piece->GetTransform().Position().x, 1);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectEndsWithoutItsCallback) {
  GameObject* piece = Make("Piece");
  GameObject* board = Make("Board");
  auto* listener = board->AddComponent<Listener>();
  // The receiver is another object, which outlives the tween. The callback is therefore missing
  // because the tween's own object is gone, not because nobody is there to hear it.
  Tween::MoveTo(*piece).X(1).Time(1).OnComplete("Done", board).Start();
  Run(0.5);
  world.Destroy(piece);
  Run(1);
  EXPECT_EQ(listener->done, 0);
  EXPECT_EQ(Tweens().Count(), 0u);
}

TEST_F(TweenTest, TweensRunOnScaledTime) {
  GameObject* piece = Make("Piece");
  Tween::MoveTo(*piece).X(1).Time(1).Delay(0.5f).Ease(EaseType::linear).Start();
  // At scale 0 not even the delay runs down, which the later position confirms.
  world.SetTimeScale(0);
  Run(2);
  EXPECT_EQ(piece->GetTransform().Position().x, 0);
  world.SetTimeScale(0.5f);
  Run(2);  // 1 s of game time: the delay, then half the move
  EXPECT_EQ(piece->GetTransform().Position().x, 0.5f);
  world.SetTimeScale(1);
  Run(0.5);
  EXPECT_EQ(piece->GetTransform().Position().x, 1);
}

TEST_F(TweenTest, AShakeStaysWithinItsDwindlingAmountAndEndsWhereItBegan) {
  GameObject* piece = Make("Piece", {1, 2, 3});
  Tween::ShakePosition(*piece).X(0.5f).Time(1).Start();
  float largest = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    world.Step(kFrame);
    const Vector3 position = piece->GetTransform().Position();
    // The allowed offset shrinks linearly to 0 at frame 60, so the last step has to put the piece
    // back where it began. At frame 30 it is 0.25.
    const float reach = 0.5f * (1 - frame / 60.0f);
    EXPECT_LE(std::fabs(position.x - 1), reach + 1e-6f) << "frame " << frame;
    EXPECT_EQ(position.y, 2);
    EXPECT_EQ(position.z, 3);
    largest = std::max(largest, std::fabs(position.x - 1));
  }
  // Without this a shake that never moved the piece would pass.
  EXPECT_GT(largest, 0.1f);
  EXPECT_EQ(piece->GetTransform().Position(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, APunchSwingsTheScaleAlongThePunchCurveWhateverTheEase) {
  GameObject* linear = Make("Linear");
  GameObject* eased = Make("Eased");
  Tween::PunchScale(*linear).X(0.2f).Y(0.2f).Time(1).Ease(EaseType::linear).Start();
  Tween::PunchScale(*eased).X(0.2f).Y(0.2f).Time(1).Start();
  Run(0.1);
  const Vector3 scale = linear->GetTransform().LocalScale();
  EXPECT_NEAR(scale.x, 1 + 0.2f * PunchCurve(0.1f), 1e-6f);
  // Guards against a curve that returns 0, which would satisfy the comparison above. The amount is
  // 0.2, so the curve must exceed 0.4 here.
  EXPECT_GT(scale.x, 1.08f);
  EXPECT_EQ(scale.z, 1);
  EXPECT_EQ(eased->GetTransform().LocalScale(), scale);
  Run(0.9);
  EXPECT_EQ(linear->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(TweenTest, ANumberThatIsNotFiniteRefusesTheTween) {
  GameObject* piece = Make("Piece");
  EXPECT_FALSE(Tween::MoveTo(*piece).X(std::numeric_limits<float>::quiet_NaN()).Start());
  EXPECT_FALSE(Tween::MoveTo(*piece).X(1).Time(std::numeric_limits<float>::infinity()).Start());
  // A refused tween must not stay behind in the system.
  EXPECT_EQ(Tweens().Count(), 0u);
}

}  // namespace
}  // namespace engine
