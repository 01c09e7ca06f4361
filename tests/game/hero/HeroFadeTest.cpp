/*
 * Checks how the hero's opacity follows the camera. One world holds her capsule, the camera
 * component, the fade and two renderers, and a table of camera positions and states is run through
 * it in order, one frame of 1/60 s per row. The rows share that world, so the row after the camera
 * has been inside her also shows that she returns to full opacity.
 */
#include "game/hero/HeroFade.h"

#include <gtest/gtest.h>

#include "game/hero/HeroCamera.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace game {
namespace {

// Her capsule stands on (2, 0, 0), 1.8 m tall and 0.3 m round; the camera is placed by
// hand (its component stays off) and the fade runs from 0.9 m off her body to 0.1 m.
TEST(HeroFade, FollowsTheCamerasDistanceFromHerBodyAndHidesHerInFirstPerson) {
  engine::World world;
  engine::GameObject* lens = world.CreateObject("Main Camera");
  engine::GameObject* hero = world.CreateObject("Player");
  hero->GetTransform().SetPosition({2, 0, 0});
  auto* capsule = hero->AddComponent<engine::CapsuleCollider>();
  capsule->SetCenter({0, 0.9f, 0});
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.8f);
  auto* camera = hero->AddComponent<HeroCamera>();
  camera->SetEnabled(false);
  camera->cam = &lens->GetTransform();
  auto* fade = hero->AddComponent<HeroFade>();
  fade->fadeFrom = 0.9f;
  fade->fadeTo = 0.1f;
  auto* skin = world.CreateObject("Body", hero)->AddComponent<engine::SkinnedMeshRenderer>();
  auto* stowed = world.CreateObject("SwordHolster", hero)->AddComponent<engine::MeshRenderer>();
  stowed->SetEnabled(false);

  struct Case {
    const char* name;
    engine::Vector3 camera;
    CameraState state;
    float opacity;
  };
  // The expected opacity is (distance - 0.1) / 0.8 held to 0..1, with the distance measured from
  // the capsule's surface. Half way in, the camera is 0.8 from her axis, so 0.5 off the surface,
  // and 0.4 / 0.8 = 0.5. Over her head, 2.5 - 1.8 = 0.7 gives 0.6 / 0.8 = 0.75.
  const Case cases[] = {
      {"behind, 1.7 m off her back", {2, 1.5f, -2}, CameraState::ThirdPerson, 1},
      {"half way in", {2, 1, -0.8f}, CameraState::ThirdPerson, 0.5f},
      {"over her head, 0.7 m off the crown", {2, 2.5f, 0}, CameraState::Orbit, 0.75f},
      {"inside her", {2, 1, -0.2f}, CameraState::ThirdPerson, 0},
      {"back out", {2, 1.5f, -2}, CameraState::Orbit, 1},
      {"first person, wherever it stands", {2, 1.5f, -2}, CameraState::FirstPerson, 0},
  };
  for (const Case& c : cases) {
    lens->GetTransform().SetPosition(c.camera);
    camera->camState = c.state;
    world.Step(engine::FrameClock::ToTicks(1.0 / 60));
    EXPECT_NEAR(fade->opacity, c.opacity, 1e-4f) << c.name;
    EXPECT_EQ(skin->opacity, fade->opacity) << c.name;
    EXPECT_EQ(stowed->opacity, fade->opacity) << c.name << ": a weapon shown later comes at her opacity";
  }
}

}  // namespace
}  // namespace game
