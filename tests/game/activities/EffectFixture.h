/*
 * Gives effect tests a world that advances only when they step it, in whole frames of fixed
 * length. Setup clears the global input state, seeds the random generator and attaches the input
 * system; tests then create objects, step frames or seconds, and read transforms and running
 * tweens through the helpers.
 */
#pragma once
// A bare world stepped at 60 frames a second, with scripted input, for the scene effects.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/tween/TweenSystem.h"

namespace game::activities_test {

using engine::GameObject;
using engine::TweenKind;
using engine::Vector3;

constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;
constexpr float kFrameSeconds = 1.0f / 60;

class EffectFixture : public testing::Test {
 protected:
  // A derived fixture that overrides this must call it before creating anything, or it runs with
  // leftover input state and an unseeded generator.
  void SetUp() override {
    engine::Input::Reset();
    engine::Random::Seed(21);
    world.AddSystem(engine::FramePhase::Input, &input_system);
  }
  void TearDown() override { engine::Input::Reset(); }

  GameObject* Make(const std::string& name, Vector3 position = {}) {
    GameObject* object = world.CreateObject(name);
    object->GetTransform().SetPosition(position);
    return object;
  }
  template <class T>
  T& Put(Vector3 position = {}) {
    // The object is named after its component type, so repeated calls give several objects of the
    // same name.
    return *Make(T::kTypeName, position)->template AddComponent<T>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  // Rounds because a product such as 19.4 * 60 can land just under a whole number, and truncating
  // would lose a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  bool Tweening(const GameObject& object, TweenKind kind) {
    return engine::TweenSystem::Of(world).IsRunning(object, kind);
  }
  std::size_t TweenCount() { return engine::TweenSystem::Of(world).Count(); }

  static Vector3 At(const GameObject& object) { return object.GetTransform().Position(); }
  static Vector3 Scale(const GameObject& object) { return object.GetTransform().LocalScale(); }
  static Vector3 Euler(const GameObject& object) { return object.GetTransform().EulerAngles(); }
  // An angle in (-180, 180], to compare Euler angles read back in [0, 360).
  static float Signed(float degrees) { return std::remainder(degrees, 360.0f); }

  engine::World world;
  engine::ScriptedInput input;
  engine::InputSystem input_system{&input};
};

}  // namespace game::activities_test
