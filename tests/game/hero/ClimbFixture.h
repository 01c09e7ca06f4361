#pragma once
// The hero of HeroFixture with the shipped climb controller, and climbable things built
// as the scenes build them: on layer 9, the local x axis along the edge (a ledge spans
// local x -0.5..0.5, its length in the scale), the origin on the edge the hands hold.

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {

class ClimbFixture : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    std::vector<std::string> problems;
    hero->animCtrl.climb = engine::AnimatorControllerRef::Load("climb", problems);
    ASSERT_TRUE(problems.empty()) << testing::PrintToString(problems);
    Steps();
  }

  // A thin bar whose underside is the edge at `edge`, turned `yaw` degrees.
  GameObject* Ledge(const char* name, Vector3 edge, float length = 2, float yaw = 0) {
    GameObject* ledge = Box(name, edge, {1, 0.2f, 0.2f}, {0, 0.1f, 0}, kClimbable);
    ledge->GetTransform().SetEulerAngles({0, yaw, 0});
    ledge->GetTransform().SetLocalScale({length, 1, 1});
    return ledge;
  }

  // A wall facing the hero (-Z) whose origin is the middle of its top edge; the climbable
  // face stands 0.05 proud of the origin, as ivy does.
  GameObject* ClimbWall(Vector3 top, float width, float height) {
    GameObject* wall = Box("climbWall", top, {1, height, 0.3f}, {0, -height / 2, 0.1f}, kClimbable);
    wall->GetTransform().SetLocalScale({width, 1, 1});
    return wall;
  }

  GameObject* Box(const char* name, Vector3 position, Vector3 size, Vector3 centre = {}, int layer = 0) {
    GameObject* box = world.CreateObject(name);
    box->SetLayer(layer);
    box->GetTransform().SetPosition(position);
    auto* collider = box->AddComponent<engine::BoxCollider>();
    collider->SetSize(size);
    collider->SetCenter(centre);
    return box;
  }

  // Already hanging from `ledge` at local x, as if the hands had just arrived.
  void HangAt(GameObject* ledge, float local_x) {
    Pin();
    animator->SetController(hero->animCtrl.climb);
    hero->baseState = BaseState::Climb;
    hero->climbState = ClimbState::Edge;
    hero->curT = &ledge->GetTransform();
    hero->GetTransform().SetPosition(ledge->GetTransform().TransformPoint({local_x, -2.12f, -0.2f}));
  }

  // The climb key with the stick pushed `v` for that one step.
  void ClimbKey(float v) {
    joystick->Hold({0, v});
    Tap({"e"});
    Steps();
    joystick->Hold({0, 0});
  }

  // Hanging from `ledge` through the key, the stick pushed forward, and the move, with
  // layer 0 settled in the hang.
  void ClimbOnto(GameObject* ledge) {
    ClimbKey(0.5f);
    ASSERT_EQ(hero->baseState, BaseState::Climb);
    ASSERT_EQ(hero->curT.Get(), &ledge->GetTransform());
    ASSERT_GT(StepsUntil([this] { return hero->climbState == ClimbState::Edge; }), 0);
    ASSERT_GT(StepsUntil([this] { return SettledIn("Hang"); }), 0);
  }

  static constexpr int kClimbable = HeroCtrl::kClimbLayer;
};

}  // namespace game::hero_test
