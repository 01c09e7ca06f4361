/*
 * Checks which camera counts as the main one and how cameras convert between pixels, world points
 * and rays. Expected values are worked out by hand from a 1280 by 720 screen, with pixel (0, 0) at
 * the bottom left and z holding the depth in front of the camera. The screen size is shared state
 * that the conversions read when called, so the fixture sets it before each test and restores the
 * default afterwards. The last tests join screen rays to physics and check that bad settings are
 * refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 got, Vector3 want, const char* what) {
  EXPECT_LT(Vector3::Distance(got, want), kTolerance) << what << ": " << got << " wanted " << want;
}

class Cameras : public testing::Test {
 public:
  void SetUp() override { Screen::SetSize(1280, 720); }
  // The size is static and would otherwise carry over into whichever test runs next in the
  // process.
  void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  Camera* Make(const std::string& name, Vector3 position, const std::string& tag = "MainCamera") {
    GameObject* object = world.CreateObject(name);
    object->SetTag(tag);
    object->GetTransform().SetPosition(position);
    return object->AddComponent<Camera>();
  }

  World world;
};

TEST_F(Cameras, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  // Each object made before "main" fails exactly one condition: the tag, the camera component, the
  // enabled flag or the active flag. "later" meets them all but comes second.
  Make("other", {}, "Untagged");
  world.CreateObject("no camera")->SetTag("MainCamera");
  Camera* off = Make("off", {});
  off->SetEnabled(false);
  Camera* hidden = Make("hidden", {});
  hidden->Owner().SetActive(false);
  Camera* main = Make("main", {});
  Make("later", {});
  EXPECT_EQ(Camera::Main(), main);
  // Once enabled, "off" wins because it was created before "main"; the order of enabling does not
  // matter.
  off->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), off);
}

TEST_F(Cameras, OrthographicConversionsKeepXAndYWhateverTheDepth) {
  Camera* camera = Make("cam", {0, 0, -10});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  // The orthographic size is half the height of the view, so the width follows from the aspect: 5
  // * 1280 / 720 is about 8.89.
  const float half_width = 5.0f * 1280 / 720;
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), {-half_width, -5, -10}, "bottom-left at depth 0");
  ExpectNear(camera->ScreenToWorldPoint({1280, 720, 7}), {half_width, 5, -3}, "top-right at depth 7");
  ExpectNear(camera->WorldToScreenPoint({half_width, 5, -3}), {1280, 720, 7}, "back to the screen");
  const Ray ray = camera->ScreenPointToRay({960, 180});
  // Pixel 960 is three quarters across, halfway from the centre to the right edge, and 180 is a
  // quarter up, which gives -2.5. The ray starts on the near plane, not at the camera's position.
  ExpectNear(ray.origin, {half_width / 2, -2.5f, -10 + camera->NearClipPlane()}, "ray origin");
  ExpectNear(ray.direction, {0, 0, 1}, "ray direction");
}

TEST_F(Cameras, PerspectiveConversionsFollowTheFieldOfViewAndTheCamerasTurn) {
  Camera* camera = Make("cam", {0, 1, 0});
  camera->SetFieldOfView(90);
  // The field of view is vertical: at 90 degrees the half height equals the depth, so at depth 2
  // the top edge lies 2 above the camera's height of 1.
  ExpectNear(camera->ScreenToWorldPoint({640, 720, 2}), {0, 3, 2}, "top centre at depth 2");
  ExpectNear(camera->WorldToScreenPoint({0, 3, 2}), {640, 720, 2}, "back to the screen");
  ExpectNear(camera->ScreenPointToRay({640, 720}).direction, Vector3(0, 1, 1).Normalized(), "ray up the edge");
  const Vector3 corner = camera->ScreenToWorldPoint({1280, 720, camera->NearClipPlane()});
  // The reach is the distance from the camera to a corner of the near plane, longer than the
  // plane's own distance. With a near plane at 0.3 it is about 0.68.
  EXPECT_NEAR(camera->NearPlaneReach(), (corner - Vector3{0, 1, 0}).Magnitude(), 1e-5f) << "to the near corner";
  camera->GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +X
  ExpectNear(camera->ScreenToWorldPoint({640, 360, 4}), {4, 1, 0}, "centre after the turn");
  const float right = 4 * 1280.0f / 720;
  // After a quarter turn about Y the camera's right points along -Z, so the right edge lies at
  // negative z.
  ExpectNear(camera->ScreenToWorldPoint({1280, 360, 4}), {4, 1, -right}, "right edge after the turn");
}

TEST_F(Cameras, TheViewportAndTheScreenSizeShapeTheMapping) {
  Camera* camera = Make("cam", {0, 0, 0});
  camera->SetOrthographic(true);
  camera->SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
  // The aspect comes from the camera's part of the screen, 640 by 720 pixels, not from the whole
  // screen.
  EXPECT_FLOAT_EQ(camera->Aspect(), 640.0f / 720);
  ExpectNear(camera->ScreenToWorldPoint({960, 360, 1}), {0, 0, 1}, "centre of the right half");
  Screen::SetSize(800, 600);
  EXPECT_FLOAT_EQ(camera->Aspect(), 400.0f / 600);
  // The camera is not told of the new size, yet must use it: the right half of 800 pixels is
  // centred on 600.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 1}), {600, 300, 1}, "centre on the new screen");
}

TEST_F(Cameras, AScreenRayFindsTheColliderUnderThePixel) {
  // Physics settings are static, so values left by another test could change what the ray hits.
  Physics::ResetSettings();
  Camera* camera = Make("cam", {0, 0, -10});
  camera->SetOrthographic(true);
  GameObject* brush = world.CreateObject("brush");
  brush->GetTransform().SetPosition({2, 1, 0});
  brush->AddComponent<BoxCollider>();
  const Vector3 pixel = camera->WorldToScreenPoint({2, 1, 0});
  const auto hit = Physics::Raycast(camera->ScreenPointToRay({pixel.x, pixel.y}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Object(), brush);
  // With a view 10 units high on 720 pixels, one unit is 72 pixels. The shift of 100 pixels moves
  // the ray about 1.39 units right, past the box.
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({pixel.x + 100, pixel.y})));
}

TEST_F(Cameras, OutOfRangeSettingsAreRefused) {
  // The refused values are expected to be logged, so echoing is off just for these calls and back
  // on before the checks.
  Log::SetEcho(false);
  Camera* camera = Make("cam", {});
  camera->SetFieldOfView(180);
  camera->SetNearClipPlane(0);
  camera->SetOrthographicSize(-1);
  camera->SetRect({0, 0, 0, 1});
  Log::SetEcho(true);
  // A refused value leaves the setting as it was and is not clamped to the nearest valid one, so
  // these are the defaults of a new camera.
  EXPECT_EQ(camera->FieldOfView(), 60);
  EXPECT_EQ(camera->NearClipPlane(), 0.3f);
  EXPECT_EQ(camera->OrthographicSize(), 5);
  EXPECT_EQ(camera->Rect().width, 1);
}

}  // namespace
}  // namespace engine
