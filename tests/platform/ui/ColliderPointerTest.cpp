/*
 * Checks how mouse and touch input reaches objects that have a collider but no UI element. Each
 * test queues input at pixel positions, lets the test world run frames and compares the logged
 * event lines. The fixed camera makes pixels and metres convertible by hand, and the log shows
 * which box received an event.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UITestWorld.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Remembers the world point of the last press.
class PressPoint : public Component {
 public:
  static constexpr const char* kTypeName = "PressPoint";
  static void Describe(ClassBuilder<PressPoint>&) {}
  PointerEvent pressed;
  void OnPointerDown(const PointerEvent& event) override { pressed = event; }
};

// Two unit boxes two metres left and right of the centre, seen by an orthographic
// camera 72 pixels to the metre (5 m half height on a 720 pixel screen).
class ColliderPointerTest : public testing::Test {
 protected:
  // The settings are reset without reference to a world, so values left by an earlier test can't
  // carry over into this one.
  ColliderPointerTest() {
    Physics::ResetSettings();
    GameObject* camera = ui.world.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -10});
    Camera* lens = camera->AddComponent<Camera>();
    lens->SetOrthographic(true);
    lens->SetOrthographicSize(5);
    left = Box("Left", -2);
    right = Box("Right", 2);
  }

  GameObject* Box(const char* name, float x) {
    GameObject* box = ui.world.CreateObject(name);
    box->GetTransform().SetPosition({x, 0, 0});
    box->AddComponent<BoxCollider>();
    ui.Log(box);
    return box;
  }

  test::UITestWorld ui;
  GameObject* left;
  GameObject* right;
  // Two metres at 72 pixels each are 144 pixels from the screen centre at 640, 360.
  const Vector2 on_left{640 - 144, 360};
  const Vector2 on_right{640 + 144, 360};
};

TEST_F(ColliderPointerTest, PressDragAndReleaseGoToTheColliderUnderThePress) {
  PressPoint* point = left->AddComponent<PressPoint>();
  ui.MouseDown(on_left + Vector2{18, 0});
  ui.Frames();
  ui.MouseMove(on_right);
  ui.Frames();
  ui.MouseUp(on_right);
  ui.Frames();
  // The press is 18 pixels, or 0.25 m, right of the box's centre, hence -1.75 below. The drag and
  // release happen over the right box but still go to the left one, with a delta of 784 - 514 =
  // 270.
  EXPECT_EQ(ui.lines, (Lines{"Left down -1 514,360 d0,0", "Left drag -1 784,360 d270,0", "Left up -1 784,360 d0,0"}));
  EXPECT_TRUE(point->pressed.onCollider);
  EXPECT_NEAR(point->pressed.worldPosition.x, -1.75f, 1e-4f);
  EXPECT_NEAR(point->pressed.worldPosition.z, -0.5f, 1e-4f) << "the box's near face";
}

TEST_F(ColliderPointerTest, UIOverAColliderTakesThePressFirst) {
  // The panel is centred on the right box and, at 100 pixels, wider than the box's 72, so it hides
  // the box completely but leaves the left one free.
  ui.MakePanel("Cover", ui.MakeCanvas(), {144, 0}, {100, 100});
  ui.Click(on_right);
  EXPECT_TRUE(ui.lines.empty());
  ui.Click(on_left);
  EXPECT_EQ(ui.lines.front(), "Left down -1 496,360 d0,0");
}

TEST_F(ColliderPointerTest, OnlyTheFirstTouchReachesColliders) {
  // The first touch lands between the boxes and hits nothing, yet while it is held a second touch
  // on the left box is ignored. Once both are lifted, the next touch counts as first again.
  ui.input.Queue([&](InputFeed& feed) { feed.TouchBegin(0, {640, 700}); });
  ui.input.Queue([&](InputFeed& feed) { feed.TouchBegin(1, on_left); }, 1);
  ui.input.Queue([&](InputFeed& feed) {
    feed.TouchEnd(0, {640, 700});
    feed.TouchEnd(1, on_left);
  }, 2);
  ui.input.Queue([&](InputFeed& feed) { feed.TouchBegin(2, on_right); }, 3);
  ui.Frames(4);
  EXPECT_EQ(ui.lines, (Lines{"Right down 2 784,360 d0,0"}));
}

TEST_F(ColliderPointerTest, NothingIsPressedWithoutAMainCamera) {
  // The camera still exists and only loses its tag, so it is the tag that decides whether
  // colliders can be pressed.
  ui.world.FindByName("Camera")->SetTag("Untagged");
  ui.Click(on_left);
  EXPECT_TRUE(ui.lines.empty());
}

}  // namespace
}  // namespace engine
