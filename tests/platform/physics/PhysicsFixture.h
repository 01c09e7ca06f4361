/*
 * Gives physics tests their world and shortcuts for filling it. Place creates an object in the
 * world that `target_` points to, the shape helpers add a collider to it, Body adds a Rigidbody to
 * a collider's object, and Steps advances that same world. A Scope redirects `target_` for as long
 * as it lives. Physics settings and the log are shared by the whole process, so SetUp and TearDown
 * put them back around each test.
 */
#pragma once
// A world with physics for the tests: objects with colliders and bodies made in one
// call, frames of exactly one physics step, and the log's errors collected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventStream.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics_test {

class PhysicsFixture : public testing::Test {
 public:
  void SetUp() override {
    // Layer switches are global and would otherwise carry over from a test that ran earlier in the
    // process.
    Physics::ResetSettings();
    Log::SetEcho(false);
    // The callback holds `this`, so the subscription must end before the fixture is destroyed;
    // TearDown does that with the token.
    token_ = EventStream::Subscribe([this](std::string_view event, const EventFields& fields) {
      if (event == "log" && fields["level"] == "error") errors.push_back(fields["text"].get<std::string>());
    });
  }
  void TearDown() override {
    EventStream::Unsubscribe(token_);
    Log::SetEcho(true);
    Physics::ResetSettings();
  }

  // The helpers make objects in `world`, or in another one while a Scope says so.
  class Scope {
   public:
    // Remembers the previous target instead of assuming `world`, so nested scopes unwind
    // correctly. Declare the Scope after its World, so that it ends first and `target_` never
    // points to a destroyed world.
    Scope(PhysicsFixture& fixture, World& other) : fixture_(fixture), previous_(fixture.target_) {
      fixture.target_ = &other;
    }
    ~Scope() { fixture_.target_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PhysicsFixture& fixture_;
    World* previous_;
  };

  GameObject* Place(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* object = target_->CreateObject(name, parent);
    // Set after the parent is attached, and in world space: a child's position is not relative to
    // its parent.
    object->GetTransform().SetPosition(position);
    return object;
  }
  BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, GameObject* parent = nullptr) {
    auto* box = Place(name, position, parent)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  SphereCollider* Sphere(const std::string& name, Vector3 position, float radius, GameObject* parent = nullptr) {
    auto* sphere = Place(name, position, parent)->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  CapsuleCollider* Capsule(const std::string& name, Vector3 position, float radius, float height,
                           GameObject* parent = nullptr) {
    auto* capsule = Place(name, position, parent)->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    return capsule;
  }
  // The body lands on the object that owns the collider. For a collider on a child that is the
  // child, not its parent.
  static Rigidbody* Body(Collider* collider, bool gravity = true) {
    auto* body = collider->Owner().AddComponent<Rigidbody>();
    body->SetUseGravity(gravity);
    return body;
  }
  // Frames of one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) target_->Step(FrameClock::kFixedStepTicks);
  }

  World world;
  // Texts of the logged errors in order of arrival. A test with several phases clears it in
  // between.
  std::vector<std::string> errors;

 private:
  // Not owned. Place and Steps use this pointer, while tests that name `world` directly bypass a
  // Scope.
  World* target_ = &world;
  int token_ = 0;
};

}  // namespace engine::physics_test
