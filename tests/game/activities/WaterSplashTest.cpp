// The splash of a water volume plays where the player breaks the surface, and only for her.

#include <gtest/gtest.h>

#include "game/activities/WaterSplash.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

class WaterSplashTest : public testing::Test {
 protected:
  void SetUp() override {
    // Physics settings are global, so values left by another test are cleared before the volume is
    // built.
    engine::Physics::ResetSettings();
    engine::GameObject* water = world.CreateObject("WaterTrigger");
    water->GetTransform().SetPosition({0, -1, 0});
    auto* box = water->AddComponent<engine::BoxCollider>();
    // The box is centred at y -1 and 2 high, so the water's surface is at y 0, the height expected
    // of the splash.
    box->SetSize({10, 2, 10});
    box->SetIsTrigger(true);
    splash = world.CreateObject("Splash", water)->AddComponent<engine::ParticleSystem>();
    splash->Stop();  // added at run time it was enabled, and played, at once
    water->AddComponent<WaterSplash>()->splash = splash;
  }

  // The body starts at y 1 with radius 0.3, clear of the water, and falls in under gravity. The
  // tag is the one thing that tells the player from other bodies.
  engine::GameObject* Drop(const char* tag, engine::Vector3 from) {
    engine::GameObject* body = world.CreateObject("Body");
    body->SetTag(tag);
    body->GetTransform().SetPosition(from);
    body->AddComponent<engine::Rigidbody>();
    body->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    return body;
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.Step(engine::FrameClock::kFixedStepTicks);
  }

  engine::World world;
  engine::ParticleSystem* splash = nullptr;
};

TEST_F(WaterSplashTest, ThePlayerFallingInSplashesAtTheSurfaceAboveHer) {
  // An untagged body falls in first and must leave the splash silent. The player then enters
  // elsewhere, so the expected (2, 0, 3) joins her x and z with the surface height.
  Drop("Untagged", {-2, 1, 0});
  Steps(40);
  EXPECT_FALSE(splash->IsPlaying());
  Drop("Player", {2, 1, 3});
  Steps(40);
  ASSERT_TRUE(splash->IsPlaying());
  const engine::Vector3 at = splash->GetTransform().Position();
  EXPECT_NEAR(at.x, 2, 1e-3f);
  EXPECT_NEAR(at.y, 0, 1e-4f);
  EXPECT_NEAR(at.z, 3, 1e-3f);
}

}  // namespace
}  // namespace game
