/*
 * Checks a goal that counts the drag frames of a toy and messages a receiver once when enough have
 * passed. The fixture wires toy, receiver and goal on the shared board. The tests either hold the
 * pointer down over stepped frames or send the finishing message themselves, then read the
 * receiver's call count.
 */
#include <gtest/gtest.h>

#include "game/activities/ActivityGoal.h"
#include "game/activities/DragShake.h"
#include "tests/game/activities/BoardFixture.h"

namespace game {
namespace {

// Counts the end messages it is sent.
class BoardEnd : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BoardEnd";
  static void Describe(engine::ClassBuilder<BoardEnd>& c) { c.Method("BoardComplete", &BoardEnd::BoardComplete); }
  int calls = 0;
  void BoardComplete() { ++calls; }
};

class Goal : public testing::Test, public test::Board {
 protected:
  Goal() {
    toy = Touchable("Toy", {});
    toy->AddComponent<DragShake>();
    end = Make("Zone")->AddComponent<BoardEnd>();
    ui.world.BeginBatch();
    goal = Make("Goal")->AddComponent<ActivityGoal>();
    goal->drag = toy;
    goal->movesToFinish = 3;
    goal->receiver = &end->Owner();
    ui.world.EndBatch();
  }

  engine::GameObject* toy;
  BoardEnd* end;
  ActivityGoal* goal;
};

TEST_F(Goal, EndsOnceAfterEnoughDragFramesCountedWhileEnabled) {
  ui.MouseDown(Pixel(0, 0));
  // The first frame takes the press and the second is the first counted drag, so moves is 1. Four
  // disabled frames add nothing, and two more reach the 3 needed.
  Frames(2);
  goal->SetEnabled(false);
  Frames(4);
  EXPECT_EQ(goal->moves, 1);
  goal->SetEnabled(true);
  Frames();
  EXPECT_EQ(end->calls, 0);
  Frames();
  EXPECT_EQ(end->calls, 1);
  Frames(5);
  EXPECT_EQ(end->calls, 1);
  EXPECT_TRUE(goal->finished);
}

TEST_F(Goal, FinishByNameEndsItOnce) {
  goal->Owner().SendMessage("Finish");
  goal->Owner().SendMessage("Finish");
  EXPECT_EQ(end->calls, 1);
}

}  // namespace
}  // namespace game
