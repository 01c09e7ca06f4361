/*
 * Builds a small scene, toggles the gameplay camera and checks, a frame after each change, that
 * HeroPresence turns the body's renderers and the listed controls off with the camera and on again
 * with it, leaving alone a renderer that was off beforehand.
 */
#include "game/hero/HeroPresence.h"

#include <gtest/gtest.h>

#include "platform/core/FrameClock.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace game {
namespace {

// A stowed weapon (a renderer already off) must stay off when the body comes back.
TEST(HeroPresence, HidesHerAndHerControlsWhileTheCameraIsOffAndGivesBackOnlyWhatItHid) {
  engine::World world;
  engine::GameObject* camera = world.CreateObject("Main Camera");
  engine::GameObject* body = world.CreateObject("Player");
  auto* skin = world.CreateObject("Body", body)->AddComponent<engine::SkinnedMeshRenderer>();
  auto* stowed = world.CreateObject("SwordHolster", body)->AddComponent<engine::MeshRenderer>();
  stowed->SetEnabled(false);
  engine::GameObject* hud = world.CreateObject("HUD");
  auto* presence = world.CreateObject("Rig")->AddComponent<HeroPresence>();
  presence->gameplayCamera = camera;
  presence->body = body;
  presence->controls = {hud};
  // The component reacts during a world step, so a camera change can be checked only after one
  // more frame().
  auto frame = [&] { world.Step(engine::FrameClock::ToTicks(1.0 / 60)); };
  frame();
  EXPECT_TRUE(skin->Enabled());
  EXPECT_TRUE(hud->ActiveSelf());

  camera->SetActive(false);
  frame();
  EXPECT_FALSE(skin->Enabled());
  EXPECT_FALSE(hud->ActiveSelf());

  camera->SetActive(true);
  frame();
  EXPECT_TRUE(skin->Enabled());
  EXPECT_FALSE(stowed->Enabled());
  EXPECT_TRUE(hud->ActiveSelf());
}

}  // namespace
}  // namespace game
