/*
 * Drives a door through its trigger handlers and checks its angle and its open flag at moments on
 * either side of each deadline. The tests call the handlers directly with a player or cat
 * collider, so nothing has to move through physics. Opening turns at a fixed speed, and closing
 * waits two seconds after an exit.
 */
#include <gtest/gtest.h>

#include "game/activities/DoorScript.h"
#include "platform/physics/Collider.h"
#include "tests/game/activities/EffectFixture.h"

namespace game::activities_test {
namespace {

// A door at y = 10 degrees that opens to 100 (1.8 s at 50 degrees a second), the player
// and a cat that can walk through its trigger.
class Door : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    GameObject* object = Make("Door");
    object->GetTransform().SetEulerAngles({0, 10, 0});
    door = object->AddComponent<DoorScript>();
    door->door3D = true;
    door->angle = 100;
    GameObject* hero = Make("Hero");
    hero->SetTag("Player");
    player = hero->AddComponent<engine::CapsuleCollider>();
    cat = Make("Cat")->AddComponent<engine::SphereCollider>();
    // Lets the door start, so that it has recorded its resting angle of 10 before a test triggers
    // it.
    Frames(1);
  }

  float Y() const { return Euler(door->Owner()).y; }

  DoorScript* door = nullptr;
  engine::Collider* player = nullptr;
  engine::Collider* cat = nullptr;
};

TEST_F(Door, OpensOnEntryAndClosesTwoSecondsAfterTheExit) {
  EXPECT_EQ(door->prevAngle, 10);
  door->OnTriggerEnter(*player);
  Seconds(1.85);
  EXPECT_NEAR(Y(), 100, 1e-3f);
  door->OnTriggerExit(*player);
  Seconds(1.95);
  EXPECT_TRUE(door->enter);
  EXPECT_NEAR(Y(), 100, 1e-3f);
  Seconds(0.1);
  EXPECT_FALSE(door->enter);
  Seconds(1.85);
  EXPECT_NEAR(Y(), 10, 1e-3f);
}

TEST_F(Door, ComingBackWithinTwoSecondsDoesNotReopenAndEachExitSchedulesAClose) {
  door->OnTriggerEnter(*player);
  Seconds(2);
  // Counting from this exit, the second exit comes at 1 s. The closes therefore run at 2 s and 3
  // s, and the entry at 2.5 s reopens the door only until the second one.
  door->OnTriggerExit(*player);
  Seconds(0.5);
  door->OnTriggerEnter(*player);  // still open: ignored
  Seconds(0.5);
  door->OnTriggerExit(*player);  // a second close, due 1 s after the first
  Seconds(1.05);
  EXPECT_FALSE(door->enter) << "the first close runs though she came back";
  Seconds(0.45);
  EXPECT_LT(Y(), 100);
  door->OnTriggerEnter(*player);
  Frames(1);
  EXPECT_TRUE(door->enter) << "entry after the close opens again";
  Seconds(0.6);
  EXPECT_FALSE(door->enter) << "the second exit's close runs too";
  Seconds(2);
  EXPECT_NEAR(Y(), 10, 1e-3f);
}

TEST_F(Door, OnlyThePlayerMovesIt) {
  door->OnTriggerEnter(*cat);
  Seconds(2);
  EXPECT_FALSE(door->enter);
  EXPECT_FALSE(Tweening(door->Owner(), TweenKind::RotateTo));
  door->OnTriggerEnter(*player);
  Seconds(2);
  door->OnTriggerExit(*cat);
  // Longer than the two-second wait, so a close scheduled by the cat would have shown.
  Seconds(3);
  EXPECT_TRUE(door->enter);
  EXPECT_NEAR(Y(), 100, 1e-3f);
}

TEST_F(Door, AFlatDoorSwingsAboutZOnceAtStartAndStillOpensAboutY) {
  auto& flat = Put<DoorScript>();
  flat.angle = 60;
  flat.delay = 0.5f;
  Seconds(0.5);
  EXPECT_NEAR(Euler(flat.Owner()).z, 0, 1e-3f) << "the delay holds the swing";
  // The swing needs about 0.68 s after its delay, so it is over by now.
  Seconds(0.7);  // 122.637 degrees at 180 a second
  EXPECT_NEAR(Euler(flat.Owner()).z, 122.637f, 1e-3f);
  EXPECT_FALSE(Tweening(flat.Owner(), TweenKind::RotateTo));
  flat.OnTriggerEnter(*player);
  Seconds(1.75);  // the delay, then 60 degrees at 50 a second
  EXPECT_NEAR(Euler(flat.Owner()).y, 60, 1e-3f);
  EXPECT_NEAR(Euler(flat.Owner()).z, 122.637f, 1e-3f);
  flat.OnTriggerExit(*player);
  // Two seconds of waiting, the 0.5 s delay and 1.2 s of turning make 3.7 s, just inside these
  // 3.75 s.
  Seconds(2 + 1.75);
  EXPECT_NEAR(Signed(Euler(flat.Owner()).y), 0, 1e-3f);
  EXPECT_NEAR(Euler(flat.Owner()).z, 122.637f, 1e-3f);
}

}  // namespace
}  // namespace game::activities_test
