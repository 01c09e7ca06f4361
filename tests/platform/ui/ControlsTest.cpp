/*
 * Plays a mouse over UI controls in a small world and checks what reaches the game: bound method
 * calls, a stick direction, buttons and axes read through Input, a slider's value. Mouse calls
 * only queue input, and a control sees it when Frames steps the world, so the tests queue, step
 * and then read. Click steps its own two frames, one for the press and one for the release.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyButton.h"
#include "platform/ui/Slider.h"
#include "support/EventRecorder.h"
#include "platform/ui/UITestWorld.h"

namespace engine {
namespace {

using test::kCentre;
using test::UITestWorld;

// Methods of every argument kind, each writing what it got.
class Receiver : public Component {
 public:
  static constexpr const char* kTypeName = "Receiver";
  static void Describe(ClassBuilder<Receiver>& c) {
    c.Method("Ping", &Receiver::Ping);
    c.Method("Count", &Receiver::Count);
    c.Method("Scale", &Receiver::Scale);
    c.Method("Toggle", &Receiver::Toggle);
    c.Method("Say", &Receiver::Say);
  }
  // Kept in order of arrival, so one comparison covers the sequence too. std::to_string writes a
  // float with six decimals, hence 0.500000 for 0.5.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
  void Toggle(bool b) { calls.push_back(b ? "Toggle true" : "Toggle false"); }
  void Say(const std::string& text) { calls.push_back("Say " + text); }
};

// Leaves the argument's value to the caller, who sets the field that matches the kind. The
// component is fixed to Receiver, so tests of anything else overwrite it.
ClickBinding Bind(GameObject* target, const char* method, BindingArgument argument = BindingArgument::None) {
  ClickBinding binding;
  binding.target = target;
  binding.component = "Receiver";
  binding.method = method;
  binding.argument = argument;
  return binding;
}

TEST(ClickBinding, CallsTheMethodWithEachKindOfArgument) {
  UITestWorld ui;
  GameObject* target = ui.world.CreateObject("Target");
  Receiver* receiver = target->AddComponent<Receiver>();
  GameObject* panel = ui.MakePanel("Panel", ui.MakeCanvas(), {}, {100, 100});
  Button* button = panel->AddComponent<Button>();
  ClickBinding count = Bind(target, "Count", BindingArgument::Int);
  count.intValue = 3;
  ClickBinding scale = Bind(target, "Scale", BindingArgument::Float);
  scale.floatValue = 0.5f;
  // An int given to a float parameter is converted, 2 arriving as 2.000000. The reverse works
  // below because 7 is whole; 2.5 is refused in a later test.
  ClickBinding widened = Bind(target, "Scale", BindingArgument::Int);
  widened.intValue = 2;
  ClickBinding narrowed = Bind(target, "Count", BindingArgument::Float);
  narrowed.floatValue = 7;
  ClickBinding toggle = Bind(target, "Toggle", BindingArgument::Bool);
  toggle.boolValue = true;
  ClickBinding say = Bind(target, "Say", BindingArgument::Text);
  say.textValue = "yes";
  button->onClick = {Bind(target, "Ping"), count, scale, widened, narrowed, toggle, say};
  ui.Click(kCentre);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping", "Count 3", "Scale 0.500000", "Scale 2.000000", "Count 7",
                                                       "Toggle true", "Say yes"}));
}

TEST(ClickBinding, SwitchesItsTargetObjectOnAndOff) {
  UITestWorld ui;
  GameObject* pause_panel = ui.world.CreateObject("PausePanel");
  pause_panel->SetActive(false);
  Button* button = ui.MakePanel("Pause", ui.MakeCanvas(), {}, {100, 100})->AddComponent<Button>();
  ClickBinding show = Bind(pause_panel, "SetActive", BindingArgument::Bool);
  // The name GameObject addresses the target itself, not a component on it, and the call goes
  // through although the target is inactive.
  show.component = "GameObject";
  show.boolValue = true;
  button->onClick = {show};
  ui.Click(kCentre);
  EXPECT_TRUE(pause_panel->ActiveSelf());
  ClickBinding int_argument = show;
  int_argument.argument = BindingArgument::Int;
  ClickBinding other_method = show;
  other_method.method = "Destroy";
  EXPECT_EQ(int_argument.Problem(), "GameObject.SetActive takes bool, not int");
  EXPECT_EQ(other_method.Problem(), "GameObject has no method \"Destroy\"");
}

// Each binding is asked for its problem without being run, and an empty answer means the call can
// go ahead. Invoke on a faulty one logs the same text behind a fixed prefix.
TEST(ClickBinding, NamesWhatStopsACallAndSkipsItWithAWarning) {
  UITestWorld ui;
  GameObject* target = ui.world.CreateObject("Target");
  target->AddComponent<Receiver>();
  GameObject* bare = ui.world.CreateObject("Bare");
  ClickBinding fraction = Bind(target, "Count", BindingArgument::Float);
  fraction.floatValue = 2.5f;
  ClickBinding unknown_type = Bind(target, "Ping");
  unknown_type.component = "Nobody";
  struct Case {
    ClickBinding binding;
    std::string problem;
  };
  const Case cases[] = {
      {Bind(target, "Ping"), ""},
      {Bind(target, "Pong"), "Receiver has no method \"Pong\""},
      {Bind(target, "Say", BindingArgument::Int), "Receiver.Say takes text, not int"},
      {Bind(target, "Ping", BindingArgument::Bool), "Receiver.Ping takes none, not bool"},
      {fraction, "Receiver.Count takes int, not float"},
      {unknown_type, "no component type \"Nobody\""},
      {Bind(bare, "Ping"), "\"Bare\" has no Receiver"},
      {Bind(nullptr, "Ping"), "the target refers to nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.binding.Problem(), c.problem);
  test::EventRecorder events;
  cases[1].binding.Invoke();
  EXPECT_EQ(events.Log("warning"),
            (std::vector<std::string>{"A button's click was not delivered: Receiver has no method \"Pong\""}));
}

// A stick area of 200 by 100 units with a knob as its child. One unit is one pixel here, so an
// offset from the centre is divided by 100 across and by 50 up: (50, -25) becomes (0.5, -0.5). The
// knob's local position reads directly as its distance from the middle of the area.
class JoystickTest : public testing::Test {
 protected:
  JoystickTest() {
    GameObject* area = ui.MakeRect("Stick", ui.MakeCanvas(), {}, {200, 100});
    stick = area->AddComponent<Joystick>();
    knob = ui.MakeRect("Knob", area, {}, {20, 20});
    stick->handle = knob->GetComponent<UIRect>();
  }

  UITestWorld ui;
  Joystick* stick;
  GameObject* knob;
};

TEST_F(JoystickTest, TurnsADragIntoADirectionAndReturnsToZeroOnRelease) {
  ui.MouseDown(kCentre + Vector2{50, -25});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0.5f, -0.5f));
  EXPECT_EQ(knob->GetTransform().LocalPosition(), Vector3(50, -25, 0));
  ui.MouseMove(kCentre + Vector2{400, 200});  // far outside: held to the unit circle
  ui.Frames();
  // 400/100 and 200/50 make (4, 4), which is scaled to length 1 with its angle kept, so each part
  // is the square root of one half.
  EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-5f);
  ui.MouseUp(kCentre + Vector2{400, 200});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  EXPECT_EQ(knob->GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(JoystickTest, RangeAndDeadZoneShapeTheDirection) {
  stick->handleRange = 0.5f;
  stick->deadZone = 0.3f;
  // A range of 0.5 halves the travel to 50 units across and 25 up, so 10 units across count as
  // 0.2.
  ui.MouseDown(kCentre + Vector2{10, 0});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0, 0)) << "0.2 lies inside the dead zone";
  ui.MouseMove(kCentre + Vector2{25, 0});
  ui.Frames();
  // 25/50 is past the dead zone of 0.3 and comes through as 0.5, not rescaled to start at the
  // zone's edge.
  EXPECT_EQ(stick->Direction(), Vector2(0.5f, 0));
  ui.MouseMove(kCentre + Vector2{0, 25});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0, 1));
}

TEST_F(JoystickTest, IgnoresPressesWhileItsGroupIsNotInteractableAndHoldsWhatScriptsSet) {
  stick->Owner().AddComponent<CanvasGroup>()->interactable = false;
  ui.MouseDown(kCentre + Vector2{50, 0});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  // Hold takes a direction from code even while the group refuses presses. (3, 4) has length 5 and
  // is cut to (0.6, 0.8), which then stays through frames with no further call.
  stick->Hold({3, 4});
  EXPECT_EQ(stick->Direction(), Vector2(0.6f, 0.8f));
  ui.Frames(3);
  EXPECT_EQ(stick->Direction(), Vector2(0.6f, 0.8f));
  stick->Owner().SetActive(false);
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

// The desktop's movement keys and controller stick arrive as the input's movement stick:
// shown while off centre, over a finger; the finger's direction is back once it centres.
TEST_F(JoystickTest, ShowsTheMovementStickWhileItIsOffCentre) {
  auto feed_stick = [&](Vector2 direction) { ui.input.Queue([direction](InputFeed& feed) { feed.SetMoveStick(direction); }); };
  ui.MouseDown(kCentre + Vector2{50, 0});
  ui.Frames();
  // Longer than 1 on purpose: the knob goes down by the full half height of 50, not by 100.
  feed_stick({0, -2});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0, -1)) << "kept inside the unit circle";
  EXPECT_EQ(knob->GetTransform().LocalPosition(), Vector3(0, -50, 0));
  // The mouse button was not released, so its press at 50/100 takes over again without a new mouse
  // event.
  feed_stick({});
  ui.Frames();
  EXPECT_EQ(stick->Direction(), Vector2(0.5f, 0));
  EXPECT_EQ(knob->GetTransform().LocalPosition(), Vector3(50, 0, 0));
}

TEST(KeyButton, HoldsItsButtonWhilePressed) {
  UITestWorld ui;
  GameObject* panel = ui.MakePanel("Jump", ui.MakeCanvas(), {}, {100, 100});
  panel->AddComponent<KeyButton>()->key = "Jump";
  ui.MouseDown(kCentre);
  ui.Frames();  // pressed in frame 1, which runs no physics step
  EXPECT_FALSE(Input::GetButton("Jump"));
  ui.Frames();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  ui.Frames();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  ui.MouseUp(kCentre);
  // Like the press, the release reaches Input a frame after the pointer sees it, so it takes the
  // second frame to show GetButtonUp.
  ui.Frames(2);
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  ui.MouseDown(kCentre);
  ui.Frames(3);
  panel->SetActive(false);
  ui.Frames();
  EXPECT_FALSE(Input::GetButton("Jump")) << "switched off, it lets go";
}

TEST(AxisButton, TurnsItsAxisByTheFrameTimeWhileHeldAndNotWhileFrozen) {
  UITestWorld ui;
  GameObject* panel = ui.MakePanel("Dive", ui.MakeCanvas(), {}, {100, 100});
  auto* dive = panel->AddComponent<AxisButton>();
  dive->perSecond = -30;
  ui.MouseDown(kCentre);
  ui.Frames();
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -30 * Time::DeltaTime(), 1e-5f);
  // Without this, a frame time of zero would let the check above pass with an axis that had not
  // moved.
  EXPECT_GT(Time::DeltaTime(), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  ui.world.SetTimeScale(0);
  ui.Frames();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0);
  ui.world.SetTimeScale(1);
  ui.MouseUp(kCentre);
  ui.Frames();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0);
  ui.MouseDown(kCentre);
  ui.Frames();
  // Off and on again with no frame between and the mouse button still down: the press must not
  // resume when the object comes back.
  panel->SetActive(false);
  panel->SetActive(true);
  ui.Frames();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0) << "switched off, it lets go";
}

TEST(Slider, FollowsThePointerAndShowsItsValue) {
  UITestWorld ui;
  GameObject* bar = ui.MakeRect("Bar", ui.MakeCanvas(), {}, {400, 20});
  Slider* slider = bar->AddComponent<Slider>();
  GameObject* fill = ui.MakeRect("Fill", bar, {}, {0, 0});
  slider->fillRect = fill->GetComponent<UIRect>();
  // The bar runs 200 units to each side of the centre, so this press is 100 units from its left
  // end: 100/400 = 0.25. The fill shows the value through its right anchor.
  ui.MouseDown(kCentre + Vector2{-100, 0});
  ui.Frames();
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(fill->GetComponent<UIRect>()->anchorMax.x, 0.25f);
  ui.MouseMove(kCentre + Vector2{500, 0});
  ui.Frames();
  EXPECT_FLOAT_EQ(slider->value, 1);
  ui.MouseUp(kCentre);
  // Set before the queued release is played, because that release also moves the pointer to the
  // centre, which stands for 0.5 on the bar.
  slider->interactable = false;
  slider->value = 0.4f;  // written directly, as a loading bar is
  ui.Frames();
  EXPECT_FLOAT_EQ(fill->GetComponent<UIRect>()->anchorMax.x, 0.4f);
  ui.Click(kCentre + Vector2{-200, 0});
  EXPECT_FLOAT_EQ(slider->value, 0.4f);
}

}  // namespace
}  // namespace engine
