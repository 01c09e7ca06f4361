/*
 * Checks routines, which are coroutines that a component starts, and calls delayed by method name,
 * both driven by the world's frames. Sequencer supplies the routines and methods and notes what
 * ran, often with the frame number, so the tests can compare the order and the exact frame of each
 * step. Waits in seconds follow scaled time, whereas NextFrame counts frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/core/Scheduler.h"

namespace engine {
namespace {

// Stepping by a sixtieth of a second makes a wait of 0.5 s last 30 frames.
constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

class Sequencer : public Component {
 public:
  static constexpr const char* kTypeName = "Sequencer";
  // Invoke, InvokeRepeating and SendMessage find methods by these names. Child, Parent and
  // DeactivatesItself are left out because the tests or other routines call them directly.
  static void Describe(ClassBuilder<Sequencer>& c) {
    c.Method("Tick", &Sequencer::Tick);
    c.Method("Once", &Sequencer::Once);
    c.Method("CancelSelf", &Sequencer::CancelSelf);
    c.Method("Waits", &Sequencer::Waits);
  }

  std::vector<std::string> notes;
  int ticks = 0;

  void Tick() { ++ticks; }
  void Once() { notes.push_back("once@" + std::to_string(Time::FrameCount())); }
  void CancelSelf() {
    ++ticks;
    CancelInvoke("CancelSelf");
  }

  Routine Waits() {
    notes.push_back("start@" + std::to_string(Time::FrameCount()));
    co_await WaitForSeconds{0.5f};
    notes.push_back("half@" + std::to_string(Time::FrameCount()));
    co_await NextFrame{};
    notes.push_back("next@" + std::to_string(Time::FrameCount()));
    co_await WaitForSeconds{0};
    notes.push_back("zero@" + std::to_string(Time::FrameCount()));
  }

  Routine Child() {
    notes.push_back("child");
    co_await NextFrame{};
    notes.push_back("child done");
  }

  Routine Parent() {
    notes.push_back("parent");
    co_await Child();
    notes.push_back("parent done@" + std::to_string(Time::FrameCount()));
  }

  // Deactivating the owner does not cut the code off at that line: it runs on to the next co_await
  // and is not resumed after it.
  Routine DeactivatesItself() {
    notes.push_back("before");
    Owner().SetActive(false);
    notes.push_back("same stretch");
    co_await NextFrame{};
    notes.push_back("never");
  }
};

class Routines : public testing::Test {
 protected:
  void SetUp() override { s = world.CreateObject("s")->AddComponent<Sequencer>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  World world;
  Sequencer* s = nullptr;
};

TEST_F(Routines, FirstStretchRunsInsideTheStartingCallThenWaitsInFrames) {
  s->StartRoutine(s->Waits());
  EXPECT_EQ(s->notes, (std::vector<std::string>{"start@0"}));
  // 0.5 s at 60 frames a second: due in frame 30; the next frame is 31; a 0 s wait is one more frame.
  Frames(32);
  EXPECT_EQ(s->notes, (std::vector<std::string>{"start@0", "half@30", "next@31", "zero@32"}));
}

TEST_F(Routines, WaitsForSecondsStandStillAtTimeScaleZeroButNextFrameDoesNot) {
  world.SetTimeScale(0);
  s->StartRoutine(s->Waits());
  Frames(100);
  EXPECT_EQ(s->notes, (std::vector<std::string>{"start@0"}));
  world.SetTimeScale(1);
  Frames(31);
  // The 100 frozen frames leave the whole wait to come: 0.5 s ends in frame 130 and NextFrame
  // resumes in 131.
  EXPECT_EQ(s->notes.back(), "next@131");
}

TEST_F(Routines, AwaitingARoutineRunsItAndResumesWhenItEnds) {
  s->StartRoutine(s->Parent());
  EXPECT_EQ(s->notes, (std::vector<std::string>{"parent", "child"}));
  // One frame is enough for both: the child ends in it and the parent resumes in the same frame,
  // not the one after.
  Frames(1);
  EXPECT_EQ(s->notes, (std::vector<std::string>{"parent", "child", "child done", "parent done@1"}));
}

TEST_F(Routines, DeactivatingTheObjectStopsTheRoutineAfterItsCurrentStretch) {
  const RoutineHandle handle = s->StartRoutine(s->DeactivatesItself());
  // The first stretch has already run inside StartRoutine and deactivated the object, so the
  // routine is over when the handle comes back. Activating the object again does not revive it.
  EXPECT_FALSE(handle.IsRunning());
  s->Owner().SetActive(true);
  Frames(3);
  EXPECT_EQ(s->notes, (std::vector<std::string>{"before", "same stretch"}));
}

TEST_F(Routines, DisablingTheComponentAloneKeepsItsRoutines) {
  s->StartRoutine(s->Waits());
  s->SetEnabled(false);
  Frames(32);
  // All four notes of Waits are there, so only the object's active state matters to a routine, not
  // the component's enabled flag.
  EXPECT_EQ(s->notes.size(), 4u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  s->Owner().SetActive(false);
  EXPECT_FALSE(s->StartRoutine(s->Waits()).IsRunning());
  // Calling Waits() only creates the routine; its body runs once StartRoutine accepts it, so a
  // refusal leaves no note.
  EXPECT_TRUE(s->notes.empty());
}

TEST_F(Routines, DestroyingTheObjectEndsItsRoutines) {
  const RoutineHandle handle = s->StartRoutine(s->Waits());
  world.Destroy(&s->Owner());
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, MethodReturningARoutineStartsItWhenCalledByName) {
  s->Owner().SendMessage("Waits");
  EXPECT_EQ(s->notes, (std::vector<std::string>{"start@0"}));
  EXPECT_EQ(world.GetScheduler().RunningCount(), 1u);
}

TEST_F(Routines, DelayedCallWithNoDelayRunsLaterInTheSameFrameEvenAtTimeScaleZero) {
  world.SetTimeScale(0);
  // The frame is opened and run in two calls, instead of by Step, so that Invoke can be called in
  // between, inside frame 1.
  world.BeginFrame(kFrame);
  s->Invoke("Once", 0);
  EXPECT_TRUE(s->notes.empty());  // never inside the scheduling call
  world.RunFrame();
  EXPECT_EQ(s->notes, (std::vector<std::string>{"once@1"}));
}

TEST_F(Routines, RepeatingCallStandsStillAtTimeScaleZeroAfterItsFirstRun) {
  world.SetTimeScale(0);
  s->InvokeRepeating("Tick", 0, 1);
  Frames(120);
  // The first run has no delay and so comes even with time stopped; the next is a full second of
  // scaled time away.
  EXPECT_EQ(s->ticks, 1);
  world.SetTimeScale(1);
  Frames(120);  // two more periods of one second
  EXPECT_EQ(s->ticks, 3);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  s->CancelInvoke("Tick");
  Frames(120);
  EXPECT_EQ(s->ticks, 3);
  EXPECT_FALSE(s->IsInvoking("Tick"));
}

TEST_F(Routines, RepeatingCallCanCancelItself) {
  s->InvokeRepeating("CancelSelf", 0, 0.1f);
  // 60 frames are 1 s, room for about ten runs at 0.1 s apart, but the first run cancels the rest.
  Frames(60);
  EXPECT_EQ(s->ticks, 1);
}

TEST_F(Routines, DelayedCallOfAnUnknownMethodIsRefused) {
  s->Invoke("NoSuchMethod", 0);
  EXPECT_FALSE(s->IsInvoking("NoSuchMethod"));
}

}  // namespace
}  // namespace engine
