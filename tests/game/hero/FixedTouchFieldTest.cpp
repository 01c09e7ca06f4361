#include <gtest/gtest.h>

#include "game/hero/FixedTouchField.h"
#include "tests/platform/ui/UITestWorld.h"

namespace game {
namespace {

using engine::InputFeed;
using engine::Vector2;

// A look area over the left half of the 1280x720 screen, pressed through the UI.
class LookArea : public testing::Test {
 protected:
  LookArea() {
    engine::GameObject* canvas = ui.MakeCanvas();
    field = ui.MakePanel("Look", canvas, {-320, 0}, {640, 720})->AddComponent<FixedTouchField>();
  }

  void Queue(engine::ScriptedInput::Event event) {
    ui.input.Queue(std::move(event));
    ui.Frames();
  }

  engine::test::UITestWorld ui;
  FixedTouchField* field = nullptr;
};

TEST_F(LookArea, WithoutAPressTheDeltaIsZeroWhateverThePointersDo) {
  Queue([](InputFeed& feed) { feed.MouseMoveTo({100, 100}); });
  Queue([](InputFeed& feed) { feed.MouseMoveTo({200, 150}); });
  EXPECT_EQ(field->TouchDist, Vector2{});
  EXPECT_FALSE(field->Pressed);
}

TEST_F(LookArea, AMouseDragIsMeasuredFrameByFrameFromTheMouseEvenOffTheAreaUntilRelease) {
  ui.MouseDown({100, 100});
  ui.Frames();
  EXPECT_TRUE(field->Pressed);
  EXPECT_LT(field->PointerId, 0);
  EXPECT_EQ(field->TouchDist, Vector2{});

  ui.MouseMove({130, 90});
  ui.Frames();
  EXPECT_EQ(field->TouchDist, (Vector2{30, -10}));
  ui.MouseMove({900, 90});  // over the other half of the screen
  ui.Frames();
  EXPECT_EQ(field->TouchDist, (Vector2{770, 0}));
  ui.Frames();
  EXPECT_EQ(field->TouchDist, Vector2{});

  ui.MouseUp({950, 90});
  ui.Frames();
  EXPECT_FALSE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vector2{});
}

// A touch's id serves as an index into this frame's touches; one past the list falls
// back to the mouse, which follows the first finger of the list.
struct TouchCase {
  const char* name;
  int finger;
  bool other_finger_first;  // finger 0 already down elsewhere (the joystick's)
  Vector2 at_press;  // the press frame already measures
  Vector2 after_move;
};

class LookAreaTouch : public LookArea, public testing::WithParamInterface<TouchCase> {};

TEST_P(LookAreaTouch, FollowsTheTouchAtItsIdOrElseTheMouse) {
  const TouchCase& c = GetParam();
  Queue([](InputFeed& feed) { feed.MouseMoveTo({400, 400}); });
  if (c.other_finger_first) Queue([](InputFeed& feed) { feed.TouchBegin(0, {1000, 500}); });
  Queue([&c](InputFeed& feed) { feed.TouchBegin(c.finger, {100, 100}); });
  ASSERT_TRUE(field->Pressed);
  EXPECT_EQ(field->PointerId, c.finger);
  EXPECT_EQ(field->TouchDist, c.at_press);
  Queue([&c](InputFeed& feed) { feed.TouchMove(c.finger, {110, 120}); });
  EXPECT_EQ(field->TouchDist, c.after_move);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, LookAreaTouch,
    testing::Values(TouchCase{"FirstFingerFollowsItself", 0, false, {}, {10, 20}},
                    TouchCase{"IdPastTheTouchCountReadsTheFirstFingerAsTheMouse", 1, false, {}, {10, 20}},
                    TouchCase{"SecondFingerWhileTheFirstHolds", 1, true, {}, {10, 20}}),
    [](const testing::TestParamInfo<TouchCase>& param) { return param.param.name; });

// The joystick's finger lifts while the look finger drags on: the look goes on from where
// that finger is, neither jumping to where the mouse was nor freezing.
TEST_F(LookArea, LiftingTheOtherFingerNeitherSwingsNorFreezesTheLook) {
  Queue([](InputFeed& feed) { feed.MouseMoveTo({400, 400}); });
  Queue([](InputFeed& feed) { feed.TouchBegin(0, {1000, 500}); });
  Queue([](InputFeed& feed) { feed.TouchBegin(1, {100, 100}); });
  Queue([](InputFeed& feed) { feed.TouchEnd(0, {1000, 500}); });
  EXPECT_EQ(field->TouchDist, Vector2{});
  Queue([](InputFeed&) {});
  EXPECT_EQ(field->TouchDist, Vector2{});
  Queue([](InputFeed& feed) { feed.TouchMove(1, {110, 120}); });
  EXPECT_EQ(field->TouchDist, (Vector2{10, 20}));
}

}  // namespace
}  // namespace game
