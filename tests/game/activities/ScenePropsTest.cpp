/*
 * Checks four small scene components by placing each in a world, running frames and comparing its
 * position or direction with worked-out values. EffectFixture supplies the world, the input and
 * helpers such as Put, Frames and At. Input changes take effect when a frame runs, so tests step
 * the world after setting a key or a tilt before they measure.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/activities/AccelerometerInput.h"
#include "game/activities/DirectionalArrow.h"
#include "game/activities/RTSCamera.h"
#include "game/activities/Rotation.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "platform/input/KeyNames.h"
#include "tests/game/activities/EffectFixture.h"

namespace game::activities_test {
namespace {

using SceneProps = EffectFixture;

TEST_F(SceneProps, DirectionalArrowFollowsTheActiveZoneAndHoldsWithNone) {
  auto& arrow = Put<DirectionalArrow>({0, 2, 0});
  GameObject* done = Make("Done", {0, 0, -5});
  done->AddComponent<LevelObjectiveHandler>();
  done->SetActive(false);
  GameObject* next = Make("Next", {5, 2, 0});
  next->AddComponent<LevelObjectiveHandler>();
  Frames(1);
  EXPECT_LT(Vector3::Distance(arrow.GetTransform().Forward(), {1, 0, 0}), 1e-4f);
  // From the arrow at height 2 the direction is now (0, -2, 5), whose normalised z is 5 / 5.385,
  // about 0.93. The arrow tilts down a little, hence the loose bounds of 0.9.
  next->GetTransform().SetPosition({0, 0, 5});
  Frames(1);
  EXPECT_GT(arrow.GetTransform().Forward().z, 0.9f);
  EXPECT_GT(arrow.GetTransform().Up().y, 0.9f) << "world up kept up";
  next->SetActive(false);
  const Vector3 held = arrow.GetTransform().Forward();
  Frames(3);
  EXPECT_EQ(arrow.GetTransform().Forward(), held);
}

TEST_F(SceneProps, RotationTurnsByItsStepEveryFrame) {
  auto& fan = Put<Rotation>();
  fan.rotation = {0, 3, 0};
  // The step is applied per frame, not per second: 10 frames of 3 degrees give 30.
  Frames(10);
  EXPECT_NEAR(Euler(fan.Owner()).y, 30, 1e-3f);
}

TEST_F(SceneProps, RTSCameraPansRightOnItsOwnAxisAndAlongWorldZ) {
  // Turned 90 degrees about y, the camera's right axis points along world -z, so "d" and "w" move
  // it the same way and add up to -20. In the opposing pairs "d" wins over "a" and "s" over "w".
  const struct {
    std::initializer_list<const char*> keys;
    Vector3 moved;  // over one second at PanSpeed 10, the camera turned 90 degrees about y
  } cases[] = {
      {{"d"}, {0, 0, -10}}, {{"a"}, {0, 0, 10}},      {{"d", "a"}, {0, 0, -10}}, {{"s"}, {0, 0, 10}},
      {{"w"}, {0, 0, -10}}, {{"w", "s"}, {0, 0, 10}}, {{"d", "w"}, {0, 0, -20}}, {{}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.size() ? *c.keys.begin() : "none");
    auto& camera = Put<RTSCamera>();
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    for (const char* key : c.keys) input.KeyChange(*engine::FindKey(key), true);
    Frames(1);  // the keys land
    const Vector3 start = At(camera.Owner());
    Seconds(1);
    EXPECT_LT(Vector3::Distance(At(camera.Owner()) - start, c.moved), 1e-3f);
    for (const char* key : c.keys) input.KeyChange(*engine::FindKey(key), false);
    Frames(1);
    camera.Owner().SetActive(false);
  }
}

class Tilt : public EffectFixture {
 protected:
  void Accelerate(Vector3 a) {
    // The value is captured by copy because the queued function runs later, when a frame takes in
    // its input.
    input.Queue([a](engine::InputFeed& feed) { feed.SetAcceleration(a); });
  }
};

TEST_F(Tilt, HorizontalSteersInsideTheBandAndCreepsBackOutsideIt) {
  auto& toy = Put<AccelerometerInput>({-1, 0, 0});
  toy.isHorizontal = true;
  toy.minX = -1;
  toy.maxX = 1;
  toy.speed = 3;
  Accelerate({0.5f, 0, -1});
  Frames(1);
  EXPECT_NEAR(At(toy.Owner()).x, -1 - 0.5f * kFrameSeconds, 1e-6f) << "at minX exactly: outward";
  Frames(1);
  EXPECT_NEAR(At(toy.Owner()).x, -1, 1e-6f) << "then back";
  Frames(1);
  EXPECT_NEAR(At(toy.Owner()).x, -1 - 0.5f * kFrameSeconds, 1e-6f) << "still not inside the band";
  toy.GetTransform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_NEAR(At(toy.Owner()).x, 0.5f * 3 * kFrameSeconds, 1e-6f);
  toy.GetTransform().SetPosition({2, 0, 0});
  // Beyond maxX the step is half a frame's time, without the factor of 3 that speed gives inside
  // the band.
  Frames(1);
  EXPECT_NEAR(At(toy.Owner()).x, 2 - 0.5f * kFrameSeconds, 1e-6f);
}

TEST_F(Tilt, VerticalMovesByTheRawTiltOnceOrTwiceAFrame) {
  const struct {
    float y;
    float moved;
  } cases[] = {{0, 0.2f}, {-2, 0.1f}, {-1, 0.1f},
               {2, 0.1f}, {1, 0.1f},  {0.95f, 0.1f}};  // y > -1, then y < 1 read again
  // One move adds 0.1 to y and 0.05 to z, the negated z reading; x stays. From y 0 both conditions
  // hold, giving 0.2. From 0.95 the first move reaches 1.05, so the second condition fails.
  Accelerate({0.7f, 0.1f, -0.05f});
  Frames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    auto& toy = Put<AccelerometerInput>({0, c.y, 0});
    toy.isVertical = true;
    toy.minY = -1;
    toy.maxY = 1;
    toy.speed = 100;  // not used by the vertical moves
    Frames(1);
    EXPECT_LT(Vector3::Distance(At(toy.Owner()), {0, c.y + c.moved, 0.5f * c.moved}), 1e-5f);
    toy.Owner().SetActive(false);
  }
}

}  // namespace
}  // namespace game::activities_test
