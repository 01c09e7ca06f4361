#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "game/hero/FixedTouchField.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroCtrl.h"
#include "platform/host/EngineTypes.h"
#include "platform/camera/Camera.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/host/AssetValidator.h"
#include "support/ScratchFolder.h"

namespace game {
namespace {

using engine::GameObject;
using engine::InputFeed;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrameSeconds = 1.0f / 60;
constexpr float kTolerance = 1e-3f;
constexpr int kHeroLayer = 10;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << "z";
}

// A signed angle in -180..180, for comparing Euler angles that wrap at 360.
float Signed(float degrees) { return std::remainder(degrees, 360.0f); }

// The hero at the origin facing +Z, on a layer of its own that the camera does not
// collide with, with its camera, look area and a head bone; scripted input; nothing has
// started yet. The controller's own steps stay off so the tests set
// its move axes themselves.
class HeroCameraTest : public testing::Test {
 protected:
  HeroCameraTest() {
    engine::Input::Reset();
    engine::Physics::ResetSettings();
    world.AddSystem(engine::FramePhase::Input, &system);
    hero = world.CreateObject("Hero");
    hero->SetLayer(kHeroLayer);
    // The head hangs below another bone, so the rig's search has to go deeper than the hero's
    // direct children.
    head = world.CreateObject("head", world.CreateObject("Spine", hero));
    head->GetTransform().SetLocalPosition({0, 1.6f, 0.1f});
    GameObject* camera_object = world.CreateObject("Camera");
    camera = camera_object->AddComponent<engine::Camera>();
    look = world.CreateObject("Look")->AddComponent<FixedTouchField>();
    rig = hero->AddComponent<HeroCamera>();
    rig->cam = &camera_object->GetTransform();
    rig->LookPanel = look;
    rig->collisionLayers = ~engine::LayerMask::Of({kHeroLayer});
  }
  ~HeroCameraTest() override {
    engine::Input::Reset();
    engine::Physics::ResetSettings();
  }

  HeroCtrl& AddController() {
    auto* controller = hero->AddComponent<HeroCtrl>();
    controller->SetEnabled(false);
    // If a body is present, making it kinematic keeps gravity and contacts from moving the hero
    // between the checks.
    if (auto* body = hero->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    return *controller;
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) world.Step(engine::FrameClock::ToTicks(kFrameSeconds));
  }
  void Next(engine::ScriptedInput::Event event) {
    input.Queue(std::move(event));
    Frames();
  }
  static engine::KeyId Key(const char* name) { return *engine::FindKey(name); }
  engine::Transform& Cam() const { return *rig->cam; }
  // Euler angles may come back as 350 for ten degrees the other way; Signed makes that -10, so it
  // compares with yAngl.
  float CamPitch() const { return Signed(Cam().EulerAngles().x); }

  engine::World world;
  engine::ScriptedInput input;
  engine::InputSystem system{&input};
  GameObject* hero = nullptr;
  GameObject* head = nullptr;
  engine::Camera* camera = nullptr;
  FixedTouchField* look = nullptr;
  HeroCamera* rig = nullptr;
};

TEST_F(HeroCameraTest, SetUpPairsTheCamerasXAngleWithTheHeadingAndFindsTheLastHead) {
  // Made after the fixture's head and nearer the root, to show that the last match wins.
  GameObject* second_head = world.CreateObject("head", hero);
  Cam().SetEulerAngles({20, 30, 0});
  HeroCtrl& controller = AddController();
  // The controller's axes are zero, which would count as standing still and start the orbit.
  rig->useIdleOrbit = false;
  Frames();
  EXPECT_EQ(rig->hero.Get(), &hero->GetTransform());
  EXPECT_EQ(rig->hCtrl.Get(), &controller);
  // xAngl is the heading and yAngl the pitch in the other tests, yet start-up fills them from the
  // camera's x and y angles in that order.
  EXPECT_NEAR(rig->xAngl, 20, kTolerance);
  EXPECT_NEAR(rig->yAngl, 30, kTolerance);
  EXPECT_EQ(rig->curDist, 5);
  EXPECT_EQ(rig->finalDist, 5);
  EXPECT_FALSE(engine::Input::CursorVisible());
  EXPECT_EQ(rig->headBone.Get(), &second_head->GetTransform());
}

TEST_F(HeroCameraTest, ClampAngleTakesOffOneTurnBeforeClamping) {
  struct Case {
    float angle, expected;
  };
  // -725 plus one turn is -365, which clamps to -50, and 725 less one turn is 365, which clamps to
  // 60. Taking off all turns would give -5 and 5 instead.
  for (const Case c : {Case{-370, -10}, Case{370, 10}, Case{-725, -50}, Case{725, 60}, Case{-20, -20}}) {
    EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(c.angle, -50, 60), c.expected) << c.angle;
  }
}

TEST_F(HeroCameraTest, ADragOnTheLookAreaTurnsTheHeadingAndNoPressTurnsNothing) {
  rig->useIdleOrbit = false;
  Frames();
  const float heading = rig->xAngl;
  Next([](InputFeed& feed) { feed.MouseMoveTo({300, 300}); });
  EXPECT_EQ(rig->xAngl, heading);

  engine::PointerEvent press;
  press.position = {300, 300};
  look->OnPointerDown(press);
  Next([](InputFeed& feed) { feed.MouseMoveTo({310, 300}); });
  EXPECT_EQ(rig->LookAxis, (engine::Vector2{10, 0}));
  EXPECT_NEAR(rig->xAngl, heading + 4, kTolerance);  // 0.4 degrees a pixel
}

// Zoom with the scroll wheel: the step grows with the distance and stops at the bounds.
TEST_F(HeroCameraTest, ZoomStaysWithinItsBounds) {
  struct Case {
    const char* name;
    float start;
    float scroll;
    float expected;
  };
  // The step is scroll times frame time times 200 times distance: 0.03 at distance 5 gives 0.5, so
  // 4.5. A scroll of -1 at 10 would move over 33 units, far past the limit of 10. The last case
  // scrolls nothing, and the negative first-person distance is still lifted to the minimum of 2.
  const std::vector<Case> cases = {
      {"out at the far end", 10, -1, 10},
      {"in at the near end", 2, 1, 2},
      {"in from the middle", 5, 0.03f, 5 - 0.03f * kFrameSeconds * 200 * 5},
      {"back from first person", -0.15f, 0, 2},
  };
  rig->useIdleOrbit = false;
  Frames();
  for (const Case& c : cases) {
    rig->desDist = c.start;
    Next([&c](InputFeed& feed) { feed.Scroll(c.scroll); });
    EXPECT_NEAR(rig->desDist, c.expected, kTolerance) << c.name;
    EXPECT_EQ(rig->finalDist, rig->desDist) << c.name;
  }
}

// Behind the hero both modes cast a sphere as wide as the camera's near plane reaches
// along the line the camera stands on, from the pivot (0, 2 / 1.2, 0) straight back:
// a wall across that line, and one beside it that the line alone would pass.
TEST_F(HeroCameraTest, AnObstacleJumpsTheCameraInAtOnceAndItSlidesBackOutWhenItGoes) {
  struct Case {
    const char* name;
    Vector3 wall_centre;
    Vector3 wall_size;
    float travel;     // of the sphere's centre until it touches, metres
    float tolerance;  // the physics sweeps an edge a few millimetres coarser than a face
  };
  const float reach = camera->NearPlaneReach();
  ASSERT_GT(reach, camera->NearClipPlane());
  const Case walls[] = {
      {"across, its face 2 m back", {0, 0, -2.5f}, {10, 10, 1}, 2 - reach, kTolerance},
      // Its near end at z = -1, its face half the reach beside the line: the sphere meets
      // the end's edge with its centre still sin 60° of the reach short of it.
      {"beside, from 1 m back", {reach / 2 + 0.5f, 0, -5.5f}, {1, 10, 9}, 1 - reach * std::sqrt(3.0f) / 2,
       0.005f},
  };
  for (const Case& c : walls) {
    for (const CameraState state : {CameraState::ThirdPerson, CameraState::Orbit}) {
      SCOPED_TRACE(std::string(c.name) + (state == CameraState::Orbit ? ", orbit" : ", third person"));
      auto* wall = world.CreateObject("Wall")->AddComponent<engine::BoxCollider>();
      wall->GetTransform().SetPosition(c.wall_centre);
      wall->SetSize(c.wall_size);
      rig->useIdleOrbit = false;
      rig->camState = state;
      rig->curDist = rig->desDist = rig->finalDist = 5;
      Frames();

      const float blocked = c.travel - 0.1f;
      EXPECT_NEAR(rig->curDist, blocked, c.tolerance);
      ExpectNear(Cam().Position(), {0, 2 / 1.2f, -rig->curDist});

      wall->Owner().SetActive(false);
      const float step = rig->curDist + (5 - rig->curDist) * kFrameSeconds * 5;
      Frames();
      EXPECT_NEAR(rig->curDist, step, kTolerance);
      Frames(120);
      EXPECT_NEAR(rig->curDist, 5, kTolerance);
      world.Destroy(&wall->Owner());
    }
  }
}

TEST_F(HeroCameraTest, PitchInputShowsAFrameLaterClampedAndIsClampedInStoreOnlyThen) {
  rig->useIdleOrbit = false;
  Frames();
  rig->yAngl = 55;
  Next([](InputFeed& feed) { feed.MouseMotion({0, -2}); });  // 8 degrees up the stored pitch
  // The camera is placed before this frame's input is added, so it still shows 55 while the stored
  // value has run past the limit to 63. The next frame clamps both to 60.
  EXPECT_NEAR(CamPitch(), 55, kTolerance);
  EXPECT_NEAR(rig->yAngl, 63, kTolerance);
  Frames();
  EXPECT_NEAR(CamPitch(), 60, kTolerance);
  EXPECT_NEAR(rig->yAngl, 60, kTolerance);
}

TEST_F(HeroCameraTest, LeftShiftFreezesThePitchBehindTheHeroButNotInFirstPerson) {
  struct Case {
    CameraState state;
    bool shift;
    bool pitch_moves;
  };
  rig->useIdleOrbit = false;
  Frames();
  // Tracks the key so that a change is sent only when a case needs one; the extra frame lets it
  // settle before the mouse moves.
  bool held = false;
  for (const Case c : {Case{CameraState::ThirdPerson, false, true}, Case{CameraState::Orbit, false, true},
                       Case{CameraState::ThirdPerson, true, false}, Case{CameraState::Orbit, true, false},
                       Case{CameraState::FirstPerson, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.shift ? " shift" : ""));
    if (c.shift != held) {
      held = c.shift;
      input.KeyChange(Key("left shift"), held);
      Frames();
    }
    rig->camState = c.state;
    rig->yAngl = 10;
    Next([](InputFeed& feed) { feed.MouseMotion({0, 1}); });
    EXPECT_NEAR(rig->yAngl, c.pitch_moves ? 6 : 10, kTolerance);
  }
}

TEST_F(HeroCameraTest, FirstPersonSitsJustInFrontOfTheHeadAndAboveAndKeepsOutOfWalls) {
  hero->GetTransform().SetPosition({1, 0, 2});
  Next([](InputFeed& feed) { feed.KeyDown(Key("1")); });
  EXPECT_EQ(rig->camState, CameraState::FirstPerson);
  EXPECT_EQ(camera->FieldOfView(), 80);
  EXPECT_EQ(rig->desDist, -0.15f);
  ExpectNear(Cam().Position(), head->GetTransform().Position() + Vector3{0, 0.5f, 0.15f});

  // A wall 0.3 m ahead of her middle: the eye comes back from it by its near plane's reach
  // and the gap.
  camera->SetNearClipPlane(0.05f);
  auto* wall = world.CreateObject("Wall")->AddComponent<engine::BoxCollider>();
  wall->GetTransform().SetPosition({1, 0, 2.8f});
  wall->SetSize({10, 10, 1});
  Frames();
  ExpectNear(Cam().Position(), {1, 2.1f, 2 + 0.3f - camera->NearPlaneReach() - 0.1f});
}

// Standing still orbits and stops the hero turning with the look; moving again turns
// the hero to the camera's heading and goes back to third person. The mode keys win.
TEST_F(HeroCameraTest, TheIdleOrbitCycleAndTheModeKeys) {
  HeroCtrl& controller = AddController();
  controller.v = 1;
  Frames();
  rig->xAngl = 90;
  Next([](InputFeed& feed) { feed.KeyDown(Key("2")); });
  EXPECT_EQ(rig->camState, CameraState::Orbit);
  EXPECT_EQ(camera->FieldOfView(), 70);
  EXPECT_TRUE(controller.canRotate);
  EXPECT_LT(Quaternion::Angle(hero->GetTransform().Rotation(), Quaternion::Identity()), 0.01f);

  const Quaternion towards = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 35 * kFrameSeconds);
  Next([](InputFeed& feed) { feed.KeyUp(Key("2")); });
  EXPECT_EQ(rig->camState, CameraState::ThirdPerson);
  EXPECT_TRUE(controller.canRotate);
  EXPECT_LT(Quaternion::Angle(hero->GetTransform().Rotation(), towards), 0.01f);
  Frames();
  EXPECT_LT(Quaternion::Angle(hero->GetTransform().Rotation(), towards), 0.01f);  // moving in third person: left alone

  // First person, once chosen, outlasts standing still; the orbit comes back with "3".
  Next([](InputFeed& feed) { feed.KeyDown(Key("1")); });
  EXPECT_EQ(rig->camState, CameraState::FirstPerson);
  controller.v = 0;
  Next([](InputFeed& feed) { feed.KeyUp(Key("1")); });
  EXPECT_EQ(rig->camState, CameraState::FirstPerson);
  EXPECT_TRUE(controller.canRotate);
  Next([](InputFeed& feed) { feed.KeyDown(Key("3")); });
  EXPECT_EQ(rig->camState, CameraState::ThirdPerson);
  Next([](InputFeed& feed) { feed.KeyUp(Key("3")); });
  EXPECT_EQ(rig->camState, CameraState::Orbit);
  EXPECT_FALSE(controller.canRotate);
}

TEST(HeroCameraValidation, RefusesMissingReferencesAndACameraObjectWithoutACameraButNotItsDistances) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  engine::test::ScratchFolder root;
  std::filesystem::create_directories(root.Path() / "scenes");
  // Bad values stop a build before its references are checked: one file for each. A zoom
  // distance of 0 is a legal, if odd, camera.
  std::ofstream(root.Path() / "build.json") << R"({"scenes": [{"name": "Empty", "file": "scenes/Empty.json"},
      {"name": "Bad", "file": "scenes/Bad.json"}]})";
  std::ofstream(root.Path() / "scenes/Empty.json") << R"({"name": "Empty", "objects": [
      {"name": "Empty", "components": [{"type": "HeroCamera"}]}]})";
  std::ofstream(root.Path() / "scenes/Bad.json") << R"({"name": "Bad", "objects": [
      {"name": "NoLens", "components": [{"type": "HeroCamera", "fields": {"cam": "NoLens", "LookPanel": "Look",
          "minDistance": 0, "maxDistance": -1, "zoomDampening": -2, "offsetFromWall": -0.1}}]},
      {"name": "Look", "components": [{"type": "FixedTouchField"}]}]})";

  engine::Diagnostics problems;
  EXPECT_FALSE(engine::ValidateAssets(root.Path(), problems));
  std::vector<std::string> found;
  for (const engine::Diagnostic& problem : problems.Items()) {
    found.push_back(problem.object + " " + problem.field + ": " + problem.message);
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "Empty HeroCamera.LookPanel: is required but refers to nothing",
                       "Empty HeroCamera.cam: is required but refers to nothing",
                       "NoLens HeroCamera.cam: must carry a Camera",
                   }));
}

}  // namespace
}  // namespace game
