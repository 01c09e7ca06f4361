#pragma once
// A hero standing on a ground box, with the shipped on-foot controller, an on-screen
// joystick, a level camera looking along +Z and scripted keys. Every frame is exactly
// one physics step.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/hero/HeroCtrl.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanSkeleton.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyNames.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

namespace game::hero_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class HeroFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Physics::ResetSettings();
    engine::Input::Reset();
    engine::Log::SetEcho(false);
    world.AddSystem(engine::FramePhase::Input, &input_system);

    ground = world.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});

    camera = world.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 2, -4});

    joystick = world.CreateObject("Joystick")->AddComponent<engine::Joystick>();

    GameObject* body = world.CreateObject("Hero");
    body->SetTag("Player");
    engine::BuildHumanSkeleton(*body);
    hero = body->AddComponent<HeroCtrl>();
    auto* capsule = body->GetComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    rb = body->GetComponent<engine::Rigidbody>();
    rb->SetFreezeRotation(true);
    animator = body->GetComponent<engine::Animator>();
    std::vector<std::string> problems;
    hero->animCtrl.baseC = engine::AnimatorControllerRef::Load("baseC", problems);
    ASSERT_TRUE(problems.empty()) << testing::PrintToString(problems);
    animator->SetController(hero->animCtrl.baseC);
    hero->joyStick = joystick;
    Field<engine::Ref<engine::Transform>>("_cam") = &camera->GetTransform();
  }

  void TearDown() override {
    engine::Input::Reset();
    engine::Physics::ResetSettings();
    engine::Log::SetEcho(true);
  }

  // A declared field of the hero, found by name as scenes find it.
  template <class V>
  V& Field(const char* name) {
    const engine::FieldInfo* field = hero->Type().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    return *static_cast<V*>(field->In(hero->Type().self(hero)));
  }

  void Steps(int count = 1) {
    for (int i = 0; i < count; ++i) world.Step(engine::FrameClock::kFixedStepTicks);
  }

  // The keys go down together in the next frame and come up in the one after.
  void Tap(std::initializer_list<const char*> keys) {
    for (const char* key : keys) input.KeyTap(*engine::FindKey(key));
  }

  void Press(const char* key, bool down) { input.KeyChange(*engine::FindKey(key), down); }

  void MouseX(float axis) {
    input.Queue([axis](engine::InputFeed& feed) { feed.MouseMotion({axis, 0}); });
  }

  // Steps until `done` holds after a step: the number of steps taken, or -1 past `limit`.
  template <class Done>
  int StepsUntil(Done done, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Steps();
      if (done()) return i;
    }
    return -1;
  }

  // Layer 0 has finished its transition into the state `name` (a full name, as
  // "WalkTree.TreeW") or into a state tagged `tag`.
  bool SettledIn(const char* name) const {
    return !animator->IsInTransition(0) && animator->CurrentState(0).IsName(name);
  }
  bool SettledTagged(const char* tag) const {
    return !animator->IsInTransition(0) && animator->CurrentState(0).IsTag(tag);
  }

  // Lifts the body out of physics, so the test alone decides where it stands.
  void Pin() { rb->SetIsKinematic(true); }

  engine::World world;
  engine::ScriptedInput input;
  engine::InputSystem input_system{&input};
  GameObject* ground = nullptr;
  GameObject* camera = nullptr;
  engine::Joystick* joystick = nullptr;
  HeroCtrl* hero = nullptr;
  engine::Rigidbody* rb = nullptr;
  engine::Animator* animator = nullptr;
};

}  // namespace game::hero_test
