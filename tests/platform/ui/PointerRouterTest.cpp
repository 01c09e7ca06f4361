/*
 * Checks which element gets a pointer's events and when a press and release count as a click. Two
 * records are compared: ui.lines, written by the PointerLog components on Back and Button, and the
 * "click" events caught by the recorder. Input is queued first and takes effect when a frame is
 * stepped, so the number of frames between press and release decides how many drags appear. The
 * last test leaves the fixture and follows the colour a button gives its image.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/EventRecorder.h"
#include "platform/ui/UITestWorld.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Two full-screen layers: a back panel that logs its pointer events, and over it a
// front panel holding a button on the left half of the screen.
class PointerRouterTest : public testing::Test {
 protected:
  // The creation order matters: Front comes after Back and so lies over it. The button is 640 wide
  // with its centre 320 left of the middle, so it spans x from 0 to 640; `left` hits its centre
  // and `right` misses it. Front has no PointerLog, so what it takes leaves no line.
  PointerRouterTest() {
    canvas = ui.MakeCanvas();
    back = ui.MakePanel("Back", canvas, {}, {1280, 720});
    ui.Log(back);
    front = ui.MakePanel("Front", canvas, {}, {1280, 720});
    button_object = ui.MakePanel("Button", front, {-320, 0}, {640, 720});
    button = button_object->AddComponent<Button>();
    ui.Log(button_object);
  }

  std::vector<EventFields> Clicks() const { return events.Named("click"); }

  // Declared before ui, so it exists before the world is built and is destroyed after it.
  test::EventRecorder events;
  test::UITestWorld ui;
  GameObject* canvas;
  GameObject* back;
  GameObject* front;
  GameObject* button_object;
  Button* button;
  const Vector2 left{320, 360};
  const Vector2 right{960, 360};
};

TEST_F(PointerRouterTest, TheTopmostElementTakesThePressAndAClickComesOfPressAndReleaseOnOneButton) {
  ui.Click(left);
  // A line holds the name, the event, the pointer id (-1 for the mouse), the position and the
  // movement since that pointer's previous event. Press and release fall in neighbouring frames,
  // which leaves no frame for a drag.
  EXPECT_EQ(ui.lines, (Lines{"Button down -1 320,360 d0,0", "Button up -1 320,360 d0,0"}));
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(Clicks()[0], (EventFields{{"button", "UI/Front/Button"}, {"hit", true}}));
}

TEST_F(PointerRouterTest, AnElementThatTakesThePointerButHandlesNothingSwallowsIt) {
  ui.Click(right);  // on the front panel's bare image
  EXPECT_TRUE(ui.lines.empty());
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(PointerRouterTest, WhatDoesNotTakeThePointerLetsItThroughToWhatIsBeneath) {
  front->GetComponent<Image>()->raycastTarget = false;
  ui.Click(right);
  EXPECT_EQ(ui.lines, (Lines{"Back down -1 960,360 d0,0", "Back up -1 960,360 d0,0"}));

  ui.lines.clear();
  front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  ui.Click(left);
  EXPECT_EQ(ui.lines.front(), "Back down -1 320,360 d0,0") << "a group that blocks nothing hides its button too";

  ui.lines.clear();
  // Blocking is restored first, so that only the deactivation can explain why the press reaches
  // Back.
  front->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  front->SetActive(false);
  ui.Click(left);
  EXPECT_EQ(ui.lines.front(), "Back down -1 320,360 d0,0") << "inactive elements are not there";
}

TEST_F(PointerRouterTest, ANonInteractableButtonTakesThePressButDoesNotClick) {
  struct Case {
    const char* name;
    bool own_flag;
    bool group_flag;
  };
  // Either flag alone disables the button. The same button and group serve both rounds, so both
  // flags are written and both records emptied each time.
  for (const Case& c : {Case{"own flag off", false, true}, Case{"group above off", true, false}}) {
    SCOPED_TRACE(c.name);
    button->interactable = c.own_flag;
    CanvasGroup* group = front->GetComponent<CanvasGroup>();
    if (group == nullptr) group = front->AddComponent<CanvasGroup>();
    group->interactable = c.group_flag;
    events.Clear();
    ui.lines.clear();
    ui.Click(left);
    EXPECT_EQ(ui.lines.size(), 2u) << "the button's components still hear the press";
    EXPECT_EQ(button->Look(), ButtonLook::Disabled);
    ASSERT_EQ(Clicks().size(), 1u);
    // A click on a disabled button is still reported, with hit false. A release away from the
    // button, as in the next test, reports nothing at all.
    EXPECT_EQ(Clicks()[0]["hit"], false);
  }
}

TEST_F(PointerRouterTest, AReleaseGoesToThePressedElementAndClicksOnlyOverIt) {
  ui.MouseDown(left);
  ui.Frames();
  EXPECT_EQ(button->Look(), ButtonLook::Pressed);
  ui.MouseMove({400, 300});
  ui.Frames();
  ui.MouseUp(right);
  ui.Frames();
  // Movement counts from the previous event, not from the press: (400, 300) - (320, 360) = (80,
  // -60), then (960, 360) - (400, 300) = (560, 60). The last stretch comes with the release
  // itself, without a drag of its own.
  EXPECT_EQ(ui.lines, (Lines{"Button down -1 320,360 d0,0", "Button drag -1 400,300 d80,-60",
                             "Button up -1 960,360 d560,60"}));
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(button->Look(), ButtonLook::Normal);
}

TEST_F(PointerRouterTest, DragsComeEveryFrameBetweenPressAndRelease) {
  ui.MouseDown(left);
  // The first frame delivers the press and the next two a drag each, although the mouse rests. In
  // the release frame the up takes the place of a drag.
  ui.Frames(3);
  ui.MouseUp(left);
  ui.Frames();
  EXPECT_EQ(ui.lines, (Lines{"Button down -1 320,360 d0,0", "Button drag -1 320,360 d0,0",
                             "Button drag -1 320,360 d0,0", "Button up -1 320,360 d0,0"}));
}

TEST_F(PointerRouterTest, APressAndReleaseInOneFrameClickWithoutADrag) {
  // Both are queued before the single step, so looking only at the button's state at the end of
  // the frame would miss this click.
  ui.MouseDown(left);
  ui.MouseUp(left);
  ui.Frames();
  EXPECT_EQ(ui.lines, (Lines{"Button down -1 320,360 d0,0", "Button up -1 320,360 d0,0"}));
  EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(PointerRouterTest, ALabelInsideAButtonPassesItsPressToTheButton) {
  // The label covers 100 by 40 units in the middle of the button, so the click at (320, 360) lands
  // on both.
  GameObject* label = ui.MakeRect("Text", button_object, {}, {100, 40});
  label->AddComponent<Text>()->text = "Go";
  ui.Click(left);
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(Clicks()[0]["button"], "UI/Front/Button");
}

TEST_F(PointerRouterTest, TouchesArePointersOfTheirOwnAlongsideTheMouse) {
  // Finger 4 presses the button while the mouse goes down on the bare front panel, so both lines
  // and the one click belong to the finger.
  ui.input.Queue([&](InputFeed& feed) {
    feed.TouchBegin(4, {300, 100});
    feed.MouseMoveTo({960, 360});
    feed.MouseButtonDown(0);
  });
  ui.input.Queue([&](InputFeed& feed) {
    // Move and end are fed together and come out as one up event carrying the whole movement of
    // 10.
    feed.TouchMove(4, {310, 100});
    feed.TouchEnd(4, {310, 100});
  }, 1);
  ui.Frames(2);
  EXPECT_EQ(ui.lines, (Lines{"Button down 4 300,100 d0,0", "Button up 4 310,100 d10,0"}));
  EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(PointerRouterTest, TheHigherSortingOrderIsOnTop) {
  GameObject* overlay = ui.MakeCanvas("Overlay", 1);
  ui.Log(ui.MakePanel("Cover", overlay, {}, {1280, 720}));
  // With 2 against 1 the older canvas wins, and with 0 it loses. The change works on the next
  // press without rebuilding anything.
  canvas->GetComponent<Canvas>()->sortingOrder = 2;
  ui.Click(left);
  EXPECT_EQ(ui.lines.front(), "Button down -1 320,360 d0,0");
  canvas->GetComponent<Canvas>()->sortingOrder = 0;
  ui.lines.clear();
  ui.Click(left);
  EXPECT_EQ(ui.lines.front(), "Cover down -1 320,360 d0,0");
}

TEST_F(PointerRouterTest, AScriptedClickIsReportedWithItsTargetEvenWhenItMisses) {
  // An expected click is reported even when it hits no button, with a null button and hit false;
  // the same click without an expectation leaves no event. The second click gets an expectation of
  // its own.
  ui.router.ExpectClick(kMousePointerId, "name:Nothing");
  ui.Click(right);
  ui.router.ExpectClick(kMousePointerId, "name:Button");
  ui.Click(left);
  ASSERT_EQ(Clicks().size(), 2u);
  EXPECT_EQ(Clicks()[0], (EventFields{{"target", "name:Nothing"}, {"button", nullptr}, {"hit", false}}));
  EXPECT_EQ(Clicks()[1], (EventFields{{"target", "name:Button"}, {"button", "UI/Front/Button"}, {"hit", true}}));
}

TEST(ButtonLook, TintsItsGraphicAndFadesWithItsGroups) {
  test::UITestWorld ui;
  GameObject* panel = ui.MakePanel("Panel", ui.MakeCanvas(), {}, {100, 100});
  Button* button = panel->AddComponent<Button>();
  Image* image = panel->GetComponent<Image>();
  image->color = {1, 0.5f, 1, 1};
  EXPECT_EQ(image->DrawnColor(), Color(1, 0.5f, 1, 1));
  ui.MouseDown(test::kCentre);
  ui.Frames();
  // The pressed tint multiplies red, green and blue by 0.78, which takes green from 0.5 to 0.39.
  EXPECT_EQ(image->DrawnColor(), Color(0.78f, 0.39f, 0.78f, 1));
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  // The mouse is still down, so Disabled wins over Pressed. The alpha of 0.25 is the group's 0.5
  // times 0.5 from the disabled tint.
  group->interactable = false;
  group->alpha = 0.5f;
  EXPECT_EQ(button->Look(), ButtonLook::Disabled);
  EXPECT_EQ(image->DrawnColor(), Color(0.78f, 0.39f, 0.78f, 0.25f));
  // A disabled component no longer tints; what remains is the image's own colour with the group's
  // alpha.
  button->SetEnabled(false);
  EXPECT_EQ(image->DrawnColor(), Color(1, 0.5f, 1, 0.5f));
}

}  // namespace
}  // namespace engine
