/*
 * Drives two chained objective zones through trigger crossings, task button presses and simulated
 * seconds, and checks which objects are active, what was logged and how many objectives remain.
 * The fixture builds both zones with their own cutscenes, the second one inactive until the first
 * hands over to it. Tests call a zone's trigger methods directly with a collider, press the button
 * through level_manager, then move time on in steps that land just before and just after a change
 * is due.
 */
#include <gtest/gtest.h>

#include "game/flow/CinematiceSCeneController.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "platform/physics/Collider.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::flow_test {
namespace {

// A level of two chained zones, each with its cutscene; the player and a cat can
// touch them.
class Zones : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    MakeLevels({{2}});
    world.BeginBatch();
    GameObject* group = world.FindByPath("Level1");
    camera = world.CreateObject("MainCamera");
    first = Zone(group, "Zone1", "Cut1", true);
    second = Zone(group, "Zone2", "Cut2", false);
    first->nextObjective = &second->Owner();
    // This second separates the count from the handover: in the press test the count has dropped
    // by 7.6 seconds after the press, and the zones have swapped by 8.6.
    first->waitBeforeNextObjectiveActive = 1;
    player = level_manager->PlayerMain->AddComponent<engine::CapsuleCollider>();
    cat = world.CreateObject("Cat")->AddComponent<engine::SphereCollider>();
    world.EndBatch();
  }

  LevelObjectiveHandler* Zone(GameObject* group, const std::string& name, const std::string& cut, bool active) {
    GameObject* object = world.CreateObject(name, group);
    object->SetActive(active);
    auto* zone = object->AddComponent<LevelObjectiveHandler>();
    zone->mainCamera = camera;
    GameObject* cutscene = world.CreateObject(cut);
    // The cutscene and its item start hidden, so a later true from Active means something showed
    // them during the test.
    cutscene->SetActive(false);
    world.CreateObject("Dummy", cutscene)->AddComponent<CinematiceSCeneController>();
    zone->currentObjectiveCinematiceScene = cutscene;
    GameObject* item = world.CreateObject("Item", cutscene);
    item->SetActive(false);
    zone->dummyItemInHands = item;
    return zone;
  }

  GameObject* camera = nullptr;
  LevelObjectiveHandler* first = nullptr;
  LevelObjectiveHandler* second = nullptr;
  engine::Collider* player = nullptr;
  engine::Collider* cat = nullptr;
};

TEST_F(Zones, OnlyThePlayerShowsAndHidesTheTaskButtonOnEveryCrossing) {
  StartAndConfirm();
  first->OnTriggerEnter(*cat);
  EXPECT_FALSE(Active("TaskButton"));
  EXPECT_EQ(CountLogs("Button Show"), 0);
  // Two rounds show that the button can come back: one that worked only once would leave the
  // counts at 1 in the second round.
  for (int crossing = 1; crossing <= 2; ++crossing) {
    first->OnTriggerEnter(*player);
    EXPECT_TRUE(Active("TaskButton"));
    first->OnTriggerExit(*player);
    EXPECT_FALSE(Active("TaskButton"));
    EXPECT_EQ(CountLogs("Button Show"), crossing);
    EXPECT_EQ(CountLogs("Button Hide"), crossing);
  }
  first->OnTriggerExit(*cat);
  EXPECT_EQ(CountLogs("Button Hide"), 2);
}

TEST_F(Zones, APressFadesToTheCutsceneCountsAfterSevenAndAHalfSecondsAndHandsOver) {
  StartAndConfirm();
  first->OnTriggerEnter(*player);
  level_manager->ontaskButtonPressed();
  EXPECT_FALSE(Active("TaskButton"));
  EXPECT_EQ(CountEvents(R"(fade {"direction":"out","seconds":2.5})"), 1);
  first->OnTriggerExit(*player);  // walking away changes nothing

  // 2.9 and then 3.1 seconds after the press bracket the switch to the cutscene, which comes later
  // than the 2.5 seconds the fade itself lasts.
  Seconds(2.9);
  EXPECT_FALSE(Active("Cut1"));
  Seconds(0.2);
  EXPECT_EQ(CountEvents(R"(fade {"direction":"in","seconds":2.5})"), 1);
  EXPECT_TRUE(Active("Cut1"));
  EXPECT_FALSE(Active("MainCamera"));
  Seconds(1.5);
  EXPECT_TRUE(Active("Cut1/Item"));
  EXPECT_EQ(level_manager->Objectives, 2);
  Seconds(3);
  EXPECT_EQ(level_manager->Objectives, 1);
  EXPECT_TRUE(Active("Level1/Zone1"));
  Seconds(1);
  EXPECT_TRUE(Active("MainCamera"));
  EXPECT_FALSE(Active("Cut1"));
  EXPECT_TRUE(Active("Level1/Zone2"));
  EXPECT_FALSE(Active("Level1/Zone1"));

  // Only the enabled zone of the chain answers the next press.
  level_manager->ontaskButtonPressed();
  // The total covers both presses. If the finished first zone had answered as well, it would be 3.
  EXPECT_EQ(CountEvents(R"(fade {"direction":"out","seconds":2.5})"), 2);
  Seconds(7.6);
  EXPECT_EQ(level_manager->Objectives, 0);
  EXPECT_TRUE(Active("Cut2")) << "the last zone leaves its cutscene under the end panel";
  EXPECT_FALSE(Active("MainCamera"));
  Seconds(2);
  EXPECT_TRUE(Active("LevelComplete") || Active("FinalComplete"));
  EXPECT_TRUE(Active("Cut2"));
}

TEST_F(Zones, AnInstructionOfAZoneEnabledWhileFrozenWaitsForTwoSecondsOfPlay) {
  second->showIntructions = true;
  second->objectiveInfo = "Fold the towels";
  Frames(1);
  second->Owner().SetActive(true);
  Seconds(5);
  EXPECT_EQ(level_manager->Game_Elements.InstructionText->text, "Do task 1");
  level_manager->HideInstruction();
  // The five frozen seconds count for nothing: the wait is still whole when the instruction is
  // hidden, and 1.9 then 2.1 seconds bracket its end.
  Seconds(1.9);
  EXPECT_FALSE(Active("Instruction"));
  Seconds(0.2);
  EXPECT_TRUE(Active("Instruction"));
  EXPECT_EQ(level_manager->Game_Elements.InstructionText->text, "Fold the towels");
  EXPECT_EQ(world.Clock().TimeScale(), 0);
}

}  // namespace
}  // namespace game::flow_test
