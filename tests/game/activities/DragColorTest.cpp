/*
 * Presses, drags and releases a brush on a board and checks the mask stamps it leaves, its sound
 * and particle calls, the cursor and its notifications. The fixture creates the objects that the
 * brush finds by name. The press frame only sets up the drag; stamping begins on the frame after
 * it, so a press followed by n held frames gives n stamps. Several tests deactivate one named
 * object or the camera to see how far a handler gets without it.
 */
#include <gtest/gtest.h>

#include "game/activities/DragColor.h"
#include "platform/input/Input.h"
#include "tests/game/activities/BoardFixture.h"

namespace game {
namespace {

using engine::Vector3;

// A brush at (1, 1) on a painting board with everything it looks up by name.
class Painting : public testing::Test, public test::Board {
 protected:
  Painting() {
    clones = Make("Ps_MaskClone");
    // Placed at depth 5 and turned 30 degrees so that a stamp which kept the template's depth or
    // rotation would be noticed.
    mask = Make("P_DepthMask", {5, 5, 5});
    mask->GetTransform().SetEulerAngles({0, 0, 30});
    paint = Sound("SoundPaint", 0.1);  // six frames
    ball = Particles("BallParticle");
    brush = Touchable("Brush", {1, 1, 0});
    color = brush->AddComponent<DragColor>();
    heard.Watch(*color, *lens);
  }

  int Stamps() const { return static_cast<int>(clones->Children().size()); }
  Vector3 StampAt(int i) const { return clones->Children()[static_cast<std::size_t>(i)]->GetTransform().Position(); }

  engine::GameObject* clones;
  engine::GameObject* mask;
  engine::AudioSource* paint;
  engine::ParticleSystem* ball;
  engine::GameObject* brush;
  DragColor* color;
  test::Notifications heard;
};

TEST_F(Painting, APressAndReleaseInOneFrameStampsNothingButBurstsAndShowsThePointer) {
  // Both button events are queued for the same frame, so the release arrives before any drag frame
  // can run.
  ui.input.Queue([](engine::InputFeed& feed) {
    feed.MouseMoveTo(Pixel(1, 1));
    feed.MouseButtonDown(0);
    feed.MouseButtonUp(0);
  });
  Frames();
  EXPECT_EQ(Stamps(), 0);
  EXPECT_EQ(Calls("particles", "system", "BallParticle"), (std::vector<std::string>{"play"}));
  EXPECT_TRUE(engine::Input::CursorVisible());
  EXPECT_EQ(events.Named("cursor").size(), 2u) << "hidden at the press, shown at the release";
  EXPECT_EQ((std::vector<int>{heard.down, heard.move, heard.up}), (std::vector<int>{1, 0, 1}));
}

TEST_F(Painting, HeldStillEachFrameStampsOnceUnderTheTipAtDepthZeroWithoutRotation) {
  brush->GetTransform().SetPosition({1, 1, 2});  // the stamps' z is 0 whatever the brush's
  ui.MouseDown(Pixel(1.2f, 0.9f));
  Frames();
  EXPECT_FALSE(engine::Input::CursorVisible());
  Frames(5);
  ASSERT_EQ(Stamps(), 5);
  for (int i = 0; i < 5; ++i) {
    // The brush stays at (1, 1) because the pointer does not move, and the stamp belongs 0.2 to
    // its left and 0.35 below it.
    EXPECT_NEAR(StampAt(i).x, 0.8f, 1e-4f);
    EXPECT_NEAR(StampAt(i).y, 0.65f, 1e-4f);
    EXPECT_EQ(StampAt(i).z, 0);
    EXPECT_EQ(clones->Children()[static_cast<std::size_t>(i)]->GetTransform().Rotation(), engine::Quaternion::Identity());
  }
  EXPECT_NEAR(brush->GetTransform().Position().z, 2, 1e-4f);
  EXPECT_EQ(color->stampCount, 5);
  EXPECT_EQ(heard.move, 5);
}

TEST_F(Painting, TheBrushKeepsThePressOffsetAndASecondPressTakesANewOne) {
  // Pressed 0.3 right of and 0.2 above the brush's centre, so moving the pointer to (-1.7, 0.2)
  // must bring the centre to (-2, 0).
  ui.MouseDown(Pixel(1.3f, 1.2f));
  Frames();
  ui.MouseMove(Pixel(-1.7f, 0.2f));
  Frames();
  EXPECT_NEAR(brush->GetTransform().Position().x, -2, 1e-4f);
  EXPECT_NEAR(brush->GetTransform().Position().y, 0, 1e-4f);
  ui.MouseUp(Pixel(-1.7f, 0.2f));
  Frames();

  // The new offset is 0.4 and 0.3 the other way. Reusing the first one would throw the brush to
  // (-2.7, -0.5).
  ui.MouseDown(Pixel(-2.4f, -0.3f));  // another corner of the brush
  Frames();
  Frames();
  EXPECT_NEAR(brush->GetTransform().Position().x, -2, 1e-4f) << "no jump under the pointer";
  EXPECT_NEAR(brush->GetTransform().Position().y, 0, 1e-4f);
}

TEST_F(Painting, ThePressTakesTheContainerAndTemplateByNameOverTheDesignersOnes) {
  engine::GameObject* other_box = Make("Elsewhere");
  // Both references are set to wrong objects first, so the checks below show that the press
  // replaces them.
  color->MaskClones = other_box;
  color->MaskObject = brush;
  ui.MouseDown(Pixel(1, 1));
  Frames(3);
  EXPECT_EQ(color->MaskClones.Get(), clones);
  EXPECT_EQ(color->MaskObject.Get(), mask);
  EXPECT_EQ(Stamps(), 2);
  EXPECT_TRUE(other_box->Children().empty());
}

TEST_F(Painting, ThePaintSoundStartsAgainOnlyOnceItHasEnded) {
  ui.MouseDown(Pixel(1, 1));
  Frames(14);  // 13 drag frames of a six-frame clip
  // Playing on drag frames 1, 7 and 13 makes three starts; restarting every frame would make 13.
  EXPECT_EQ(Calls("audio", "source", "SoundPaint"), (std::vector<std::string>(3, "play")));
}

// A handler that misses a named object stops there, its notification included, and
// the next frame tries again.
TEST_F(Painting, WithoutThePaintSoundTheBrushMovesButNeitherStampsNorNotifies) {
  // An inactive object is not found by name, which stands in for one absent from the scene.
  paint->Owner().SetActive(false);
  ui.MouseDown(Pixel(1, 1));
  Frames();
  ui.MouseMove(Pixel(2, 1));
  Frames(3);
  EXPECT_NEAR(brush->GetTransform().Position().x, 2, 1e-4f);
  EXPECT_EQ(Stamps(), 0);
  EXPECT_EQ(heard.move, 0);
  paint->Owner().SetActive(true);
  // The button is still held, so one frame with the sound back is enough for a stamp and a
  // notification, with no new press.
  Frames();
  EXPECT_EQ(Stamps(), 1);
  EXPECT_EQ(heard.move, 1);
}

TEST_F(Painting, WithoutTheBurstTheReleaseLeavesThePointerHiddenAndSaysNothing) {
  ball->Owner().SetActive(false);
  ui.MouseDown(Pixel(1, 1));
  Frames();
  ui.MouseUp(Pixel(1, 1));
  Frames();
  // The burst comes before the cursor and the notification in the release, so missing it leaves
  // both undone.
  EXPECT_FALSE(engine::Input::CursorVisible());
  EXPECT_EQ(heard.up, 0);
  EXPECT_EQ(heard.down, 1);
}

TEST_F(Painting, WithoutAMainCameraNothingHappensAtAll) {
  ui.MouseDown(Pixel(1, 1));
  Frames(2);
  lens->Owner().SetActive(false);
  Frames(2);
  // The single stamp and move come from the one drag frame before the camera went off; the two
  // frames after it add nothing.
  EXPECT_EQ(Stamps(), 1);
  EXPECT_EQ(heard.move, 1);
}

TEST_F(Painting, HeldForLongTheStampsStayBoundedWhileEveryFrameCounts) {
  ui.MouseDown(Pixel(1, 1));
  Frames();
  Frames(600);
  // The counter follows every drag frame, whereas the number of live objects is capped, so the two
  // must not be used for each other.
  EXPECT_EQ(color->stampCount, 600);
  EXPECT_EQ(heard.move, 600);
  EXPECT_EQ(Stamps(), static_cast<int>(DragColor::kLiveStamps) + 1) << "the newest ones and one kept for the spot";

  // Painted across, old stamps a cell apart are all kept.
  for (int i = 1; i <= 300; ++i) {
    // Each frame advances the pointer by 0.06 m, far enough that stamps of the stroke do not
    // replace one another.
    ui.MouseMove(Pixel(1 + i * 0.06f, 1));
    Frames();
  }
  // The still ones went; the 180 oldest of the stroke stay beside the newest and the spot.
  EXPECT_EQ(Stamps(), 1 + 180 + static_cast<int>(DragColor::kLiveStamps));
}

}  // namespace
}  // namespace game
