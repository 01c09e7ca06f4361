/*
 * Plays queued key, pointer and touch events through World::Step and checks what Input reports in
 * each frame. ScriptedInput holds the events, InputSystem delivers them in the input phase, and
 * KeyProbe notes what the physics steps and the update then see. Input is static state shared by
 * all tests, so the fixture resets it before and after each one. A test queues its events first,
 * steps the world and then reads, since a queued event has no effect until a frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "support/EventRecorder.h"

namespace engine {
namespace {

// Writes what each physics step and update of a frame saw of one key.
class KeyProbe : public Component {
 public:
  static constexpr const char* kTypeName = "KeyProbe";
  static void Describe(ClassBuilder<KeyProbe>&) {}
  std::string key = "space";
  std::vector<std::string> seen;
  void FixedUpdate() override { seen.push_back(Line("step")); }
  void Update() override { seen.push_back(Line("update")); }

 private:
  // Builds one entry from the frame number, the caller and the flags that are set: "1 step down
  // held" for a fresh press, "3 step up" for a release, and just "4 step" when the key is idle.
  std::string Line(const char* where) const {
    return std::to_string(Time::FrameCount()) + " " + where + (Input::GetKeyDown(key) ? " down" : "") +
           (Input::GetKey(key) ? " held" : "") + (Input::GetKeyUp(key) ? " up" : "");
  }
};

class InputTest : public testing::Test {
 protected:
  // The reset comes first so that no key or touch of an earlier test is seen here. The system has
  // to be added before any frame runs, or queued events would not arrive.
  InputTest() {
    Input::Reset();
    world.AddSystem(FramePhase::Input, &system);
    probe = world.CreateObject("Probe")->AddComponent<KeyProbe>();
  }
  ~InputTest() override { Input::Reset(); }

  // The default frame of 1/60 s is shorter than a 0.02 s physics step, so the first such frame
  // runs no step. Tests that need a step in every frame pass 0.02 or more.
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) world.Step(FrameClock::ToTicks(seconds));
  }
  // The lookup result is dereferenced unchecked, so the name must be a known key.
  static KeyId Key(const char* name) { return *FindKey(name); }

  World world;
  ScriptedInput scripted;
  InputSystem system{&scripted};
  KeyProbe* probe = nullptr;
};

// The down and up edges hold for the whole frame: both physics steps see the same edge as the
// update, and the next frame no longer does.
TEST_F(InputTest, AKeyThatGoesDownIsDownInEveryStepAndTheUpdateOfItsFrameOnly) {
  scripted.KeyChange(Key("space"), true);
  Frames(1, 0.04);  // two physics steps
  Frames(1, 0.04);
  scripted.KeyChange(Key("space"), false);
  Frames(1, 0.04);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{
                             "1 step down held", "1 step down held", "1 update down held",
                             "2 step held", "2 step held", "2 update held",
                             "3 step up", "3 step up", "3 update up",
                         }));
}

TEST_F(InputTest, ATapWaitsForAFrameThatRunsAPhysicsStep) {
  // At 60 frames a second the first frame holds no 0.02 s step yet.
  scripted.KeyTap(Key("space"));
  // After two frames 0.033 s have passed, enough for one step, so the press lands in frame 2 and
  // the release in frame 3. Landing in frame 1 would have hidden the press from FixedUpdate.
  Frames(4);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"1 update", "2 step down held", "2 update down held",
                                                   "3 step up", "3 update up", "4 step", "4 update"}));
}

TEST_F(InputTest, ATapWhileTimeStandsStillLandsInTheNextFrame) {
  // At time scale 0 no physics step will come, so waiting for one would hold the tap back for
  // good. It lands at once, and the probe sees updates only.
  world.SetTimeScale(0);
  scripted.KeyTap(Key("space"));
  Frames(2);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"1 update down held", "2 update up"}));
}

TEST_F(InputTest, TwoChangesOfOneKeyQueuedTogetherLandInSuccessiveFrames) {
  scripted.KeyChange(Key("w"), true);
  scripted.KeyChange(Key("w"), false);
  probe->key = "w";
  // Applied in one frame, the press and release would leave no frame in which the key is held.
  // Each 0.02 s frame runs one step, so the press shows in frame 1 and the release in frame 2.
  Frames(3, 0.02);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"1 step down held", "1 update down held", "2 step up",
                                                   "2 update up", "3 step", "3 update"}));
}

TEST_F(InputTest, OnScreenHoldsAddUpAndPressTheirButtonInAStepFrame) {
  // The button and the key name lead to the same key, so these are two holds on it; it goes up
  // only once both are released.
  Input::HoldOnScreen("Jump");
  Input::HoldOnScreen("space");
  Frames(1);  // no step in this frame: the press waits
  EXPECT_FALSE(Input::GetButton("Jump"));
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetKeyDown("space"));
  Input::ReleaseOnScreen("Jump");
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Jump")) << "the other hold still keeps it down";
  Input::ReleaseOnScreen("space");
  Frames(1);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, UnknownNamesReadNothingAndAreLoggedOnce) {
  // The recorder has to exist before the reads so that it catches their warnings. "Left Shift" is
  // read twice but appears once in the log, and an unknown axis reads as 0.
  test::EventRecorder events;
  EXPECT_FALSE(Input::GetKey("Left Shift"));
  EXPECT_FALSE(Input::GetKeyDown("Left Shift"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(events.Log("warning"), (std::vector<std::string>{"Input has no key named \"Left Shift\"",
                                                             "Input has no button named \"Fire1\"",
                                                             "Input has no axis named \"Horizontal\""}));
}

TEST_F(InputTest, KeysFoundOnceReadAsTheirNamesDo) {
  const InputKey jump = InputKey::Button("Jump"), space = InputKey::Key("space"), w = InputKey::Key("w");
  // Packs down, held and up into three characters for each key, in the order jump, space, w; a
  // dash stands for a flag that is not set.
  const auto read = [&] {
    std::string seen;
    for (const InputKey* key : {&jump, &space, &w}) {
      seen += std::string(Input::GetKeyDown(*key) ? "D" : "-") + (Input::GetKey(*key) ? "H" : "-") +
              (Input::GetKeyUp(*key) ? "U" : "-") + " ";
    }
    return seen;
  };
  scripted.KeyChange(Key("space"), true);
  Frames(1, 0.02);
  // One press of space shows under both the button and the key, because Jump is bound to it; w
  // stays idle.
  EXPECT_EQ(read(), "DH- DH- --- ");
  scripted.KeyChange(Key("space"), false);
  scripted.KeyChange(Key("w"), true);
  Frames(1, 0.02);
  EXPECT_EQ(read(), "--U --U DH- ");

  test::EventRecorder events;
  // Keys made from unknown names can still be read: they report nothing, and each name is warned
  // about once however often it is used.
  const InputKey unknown = InputKey::Key("Space Bar"), fire = InputKey::Button("Fire2");
  EXPECT_FALSE(Input::GetKey(unknown));
  EXPECT_FALSE(Input::GetKeyDown(unknown));
  EXPECT_FALSE(Input::GetKeyUp(fire));
  EXPECT_EQ(events.Log("warning"), (std::vector<std::string>{"Input has no key named \"Space Bar\"",
                                                             "Input has no button named \"Fire2\""}));
}

TEST_F(InputTest, AxesLastOneFrameWhileAccelerationAndThePointerStay) {
  // Motions within one frame add up: 1.5 + 0.5 gives 2 on X, and -2 + 0 gives -2 on Y. The
  // position and the acceleration are states rather than amounts, so they survive the second
  // frame.
  scripted.Queue([](InputFeed& feed) {
    feed.MouseMotion({1.5f, -2});
    feed.MouseMotion({0.5f, 0});
    feed.Scroll(0.1f);
    feed.MouseMoveTo({300, 200});
    feed.SetAcceleration({0, 0, -1});
  });
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::MousePosition(), Vector2(300, 200));
  EXPECT_EQ(Input::Acceleration(), Vector3(0, 0, -1));
}

TEST_F(InputTest, MouseButtonsHaveEdgesLikeKeys) {
  scripted.Queue([](InputFeed& feed) { feed.MouseButtonDown(0); });
  // The trailing 1 delays this event by one frame, so the press and the release fall into separate
  // frames.
  scripted.Queue([](InputFeed& feed) { feed.MouseButtonUp(0); }, 1);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchesKeepTheirOrderAndAnEndedOneStaysForItsFrame) {
  // The fingers begin in the order 3, 1, and the list keeps that order instead of sorting by
  // finger id.
  scripted.Queue([](InputFeed& feed) {
    feed.TouchBegin(3, {10, 10});
    feed.TouchBegin(1, {50, 50});
  });
  // Finger 3 goes from (10, 10) to (14, 7), which gives the delta (4, -3). The ended touch still
  // counts in this frame so that game code can see its end; in the next it is dropped.
  scripted.Queue([](InputFeed& feed) {
    feed.TouchMove(3, {14, 7});
    feed.TouchEnd(1, {50, 50});
  }, 1);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, -3));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // A touch without an event in this frame turns stationary and its delta returns to zero, so an
  // old movement is not counted twice.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "outside the list: a default touch";
}

TEST_F(InputTest, TouchEventsForTheWrongStateAreIgnoredWithAWarning) {
  test::EventRecorder events;
  // The move comes before finger 2 is down, and the second begin comes while it already is. Both
  // are dropped with a warning each, so the touch stays at (1, 1) and does not jump to (5, 5).
  scripted.Queue([](InputFeed& feed) {
    feed.TouchMove(2, {1, 1});
    feed.TouchBegin(2, {1, 1});
    feed.TouchBegin(2, {5, 5});
  });
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
  EXPECT_EQ(events.Log("warning").size(), 2u);
}

TEST_F(InputTest, CursorChangesAreEvents) {
  test::EventRecorder events;
  // The cursor starts out visible, so the first call is a change, the repeat is not, and the third
  // is again: two events for three calls.
  Input::SetCursorVisible(false);
  Input::SetCursorVisible(false);
  Input::SetCursorVisible(true);
  const std::vector<EventFields> cursor = events.Named("cursor");
  ASSERT_EQ(cursor.size(), 2u);
  EXPECT_EQ(cursor[0]["visible"], false);
  EXPECT_TRUE(Input::CursorVisible());
}

}  // namespace
}  // namespace engine
