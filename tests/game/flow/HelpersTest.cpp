/*
 * Checks the small scene helpers around a level: the tutorial's messages, the switches for cameras
 * and controls, the copying of an environment, the cutscene dummy and a logging script. The shared
 * fixture supplies a world, a clock in frames or seconds, and counters for log lines and events.
 * Most tests build their objects in a batch, then let time pass or call the component's handler
 * directly, and read the objects' state. Where a reference is absent, the checks look for a
 * skipped step or one log line.
 */
#include <gtest/gtest.h>

#include "game/flow/CinematiceSCeneController.h"
#include "game/flow/DisableControls.h"
#include "game/flow/EnvironmentSpawner.h"
#include "game/flow/GameTutorial.h"
#include "game/flow/TestingScript.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::flow_test {
namespace {

// Puts a tutorial with three hidden messages inside the group of a level that has two objectives.
// The second objective keeps the level from ending when the tutorial counts one off.
class Tutorial : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    MakeLevels({{2}});
    world.BeginBatch();
    GameObject* group = world.FindByPath("Level1");
    // As a child of Level1 the tutorial becomes active together with its level, so the level
    // manager has to run before the first message can appear.
    tutorial = world.CreateObject("Tutorial", group)->AddComponent<GameTutorial>();
    tutorial->MsgPanel = world.CreateObject("Panel", &tutorial->Owner());
    tutorial->MsgPanel->SetActive(false);
    for (int i = 1; i <= 3; ++i) {
      GameObject* message = world.CreateObject("Msg" + std::to_string(i), &tutorial->Owner());
      message->SetActive(false);
      tutorial->Instruction.emplace_back(message);
    }
    world.EndBatch();
  }

  // Messages are numbered from 1, as in ShowInstruction, while the list counts from 0.
  bool Shown(int message) const { return tutorial->Instruction[static_cast<std::size_t>(message - 1)]->ActiveSelf(); }

  GameTutorial* tutorial = nullptr;
};

TEST_F(Tutorial, WalksItsMessagesInOrderAndCountsOneObjectiveAfterTheLast) {
  Frames(2);
  EXPECT_TRUE(Active("Level1/Tutorial/Panel"));
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(tutorial->x, 1);

  tutorial->ShowInstruction(2);
  EXPECT_TRUE(Shown(1)) << "a confirmation out of turn is ignored";
  // Nobody has called HideInstruction, so the game is still frozen here. ShowInstruction(1) has to
  // bring the time back itself, or the pause before the next message would not pass.
  ASSERT_EQ(world.Clock().TimeScale(), 0);
  tutorial->ShowInstruction(1);
  EXPECT_EQ(world.Clock().TimeScale(), 1) << "confirming resumes a frozen game";
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Active("Level1/Tutorial/Panel"));
  // Both a confirmation of the coming message and a repeat of the last one arrive during the
  // pause. Neither may skip message 2 or start the pause again.
  tutorial->ShowInstruction(2);
  tutorial->ShowInstruction(1);
  // The 2.9 and 0.2 seconds bracket a pause of 3 seconds, with room for the frame in which it
  // ends.
  Seconds(2.9);
  EXPECT_FALSE(Shown(2)) << "confirmations during the pause are ignored";
  Seconds(0.2);
  EXPECT_TRUE(Shown(2));

  tutorial->ShowInstruction(2);
  Seconds(3.1);
  tutorial->ShowInstruction(3);
  Seconds(2.9);
  // The last confirmation has its 3 second pause as well, and the objective is counted at its end:
  // 2 before, 1 after. The five further seconds show that it is counted once.
  EXPECT_EQ(level_manager->Objectives, 2);
  Seconds(0.2);
  EXPECT_EQ(level_manager->Objectives, 1);
  EXPECT_FALSE(Active("Level1/Tutorial/Panel"));
  Seconds(5);
  EXPECT_EQ(level_manager->Objectives, 1);
  EXPECT_FALSE(Active("LevelComplete"));
}

using Helpers = FlowTest;

TEST_F(Helpers, DisableControlsSetsCamerasAndControlsAndSkipsWhatIsNotThere) {
  // The two rows turn all switches round: PlyerCam follows playerCtrl and Carcam is its opposite.
  // In the first row the car camera is wanted but not assigned, so the component has to step over
  // the null reference.
  const struct {
    bool playerCtrl;
    bool withCarCamera;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playerCtrl);
    World fresh;
    fresh.BeginBatch();
    auto* board = fresh.CreateObject("Board")->AddComponent<DisableControls>();
    board->player = fresh.CreateObject("Player");
    board->playerControls = fresh.CreateObject("Controls")->AddComponent<engine::CanvasGroup>();
    board->playerCam = fresh.CreateObject("PlayerCam");
    if (c.withCarCamera) board->carCamera = fresh.CreateObject("CarCam");
    board->playerCtrl = c.playerCtrl;
    board->PlyerCam = c.playerCtrl;
    board->Carcam = !c.playerCtrl;
    fresh.EndBatch();
    fresh.Step(kFrame);
    EXPECT_EQ(board->player->ActiveSelf(), c.playerCtrl);
    EXPECT_EQ(board->playerCam->ActiveSelf(), c.playerCtrl);
    // The controls are hidden through the canvas group's alpha and input flag, not by switching
    // their object off.
    EXPECT_EQ(board->playerControls->interactable, c.playerCtrl);
    EXPECT_EQ(board->playerControls->alpha, c.playerCtrl ? 1 : 0);
    EXPECT_TRUE(board->playerControls->Owner().ActiveSelf()) << "the controls stay in the scene";
    if (c.withCarCamera) {
      EXPECT_FALSE(board->carCamera->ActiveSelf());
    }
  }
}

TEST_F(Helpers, EnvironmentSpawnerLeavesTheSourceAndARootCopyAtItsPlacement) {
  world.BeginBatch();
  GameObject* holder = world.CreateObject("Holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  // The holder is moved and turned so that local and world placement differ. A copy that took over
  // only the local values would stand unturned at (0, 0, 5) and fail the checks below.
  holder->GetTransform().SetEulerAngles({0, 90, 0});
  GameObject* house = world.CreateObject("House", holder);
  house->GetTransform().SetLocalPosition({0, 0, 5});
  world.CreateObject("Roof", house);
  world.CreateObject("Spawner")->AddComponent<EnvironmentSpawner>()->Environment = house;
  world.EndBatch();

  // The copy is made as the batch ends, without a step, and joins the end of the root list.
  GameObject* copy = world.Roots().back();
  ASSERT_NE(copy, house);
  EXPECT_EQ(copy->Name(), "House");
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_NE(copy->FindDescendant("Roof"), nullptr);
  EXPECT_NEAR((copy->GetTransform().Position() - house->GetTransform().Position()).Magnitude(), 0, 1e-4);
  EXPECT_NEAR(engine::Quaternion::Angle(copy->GetTransform().Rotation(), house->GetTransform().Rotation()), 0, 1e-3);
  EXPECT_EQ(house->Parent(), holder);
}

TEST_F(Helpers, EnvironmentSpawnerRefusesToCopyItself) {
  world.BeginBatch();
  GameObject* house = world.CreateObject("House");
  // The spawner sits inside the very object it is told to copy, so a copy would bring along a
  // spawner of its own. The helper has to notice this, log it and leave the single root alone.
  world.CreateObject("Spawner", house)->AddComponent<EnvironmentSpawner>()->Environment = house;
  world.EndBatch();
  EXPECT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(CountLogs("EnvironmentSpawner on House/Spawner would copy itself: House"), 1);
}

TEST_F(Helpers, TheCutsceneDummyTakesTheItemIntoItsHand) {
  world.BeginBatch();
  GameObject* dummy = world.CreateObject("Dummy");
  // Turn and scale make the hand's world pose differ from its local one, so the item has to end at
  // the hand's real place and not merely take over its local numbers.
  dummy->GetTransform().SetEulerAngles({0, 45, 0});
  dummy->GetTransform().SetLocalScale({2, 2, 2});
  GameObject* hand = world.CreateObject("itemPick", dummy);
  hand->GetTransform().SetLocalPosition({0.3f, 1, 0});
  GameObject* item = world.CreateObject("pickableItem");
  item->GetTransform().SetPosition({5, 0, 5});
  auto* cutscene = dummy->AddComponent<CinematiceSCeneController>();
  world.EndBatch();

  cutscene->dummyCharacterAnimation();
  EXPECT_EQ(item->Parent(), hand);
  EXPECT_NEAR((item->GetTransform().Position() - hand->GetTransform().Position()).Magnitude(), 0, 1e-4);
  EXPECT_NEAR(engine::Quaternion::Angle(item->GetTransform().Rotation(), hand->GetTransform().Rotation()), 0, 1e-3);

  // A switched-off item is not found by the search, even though it already hangs in the hand. The
  // second call therefore reports both the missing item and the missing Animator; the counts of 1
  // show that the first call reported neither.
  item->SetActive(false);
  cutscene->characterAnimationClip = "Cook";
  cutscene->dummyCharacterAnimation();
  EXPECT_EQ(CountLogs("CinematiceSCeneController on Dummy has no Animator to play \"Cook\""), 1);
  EXPECT_EQ(CountLogs("the cutscene has an \"itemPick\" but the scene no active \"pickableItem\" to put there"), 1);
}

TEST_F(Helpers, TheCutsceneClipMayBeNullButAnEmptyNameIsStillAName) {
  world.BeginBatch();
  auto* cutscene = world.CreateObject("Dummy")->AddComponent<CinematiceSCeneController>();
  GameObject* player = world.CreateObject("Mom");
  player->SetTag("Player");
  player->AddComponent<engine::Animator>();
  world.EndBatch();
  // No value means that no clip is wanted, which differs from a clip with an empty name. The first
  // call is therefore silent about the Animator, and the call after setting "" complains once.
  EXPECT_EQ(cutscene->characterAnimationClip, std::nullopt);

  const std::string plays_empty = "CinematiceSCeneController on Dummy has no Animator to play \"\"";
  cutscene->dummyCharacterAnimation();
  EXPECT_EQ(CountLogs(plays_empty), 0);
  // With this flag the clip's name also serves as the parameter on the player's Animator, so
  // having no name is an error of its own.
  cutscene->hasAnimation = true;
  cutscene->dummyCharacterAnimation();
  EXPECT_EQ(CountLogs("CinematiceSCeneController on Dummy has hasAnimation set but no characterAnimationClip to name "
                      "the player's parameter"),
            1);
  cutscene->characterAnimationClip = "";
  cutscene->dummyCharacterAnimation();
  EXPECT_EQ(CountLogs(plays_empty), 1);
}

TEST_F(Helpers, TestingScriptLogsItsMessageAsAnError) {
  auto* script = world.CreateObject("Probe")->AddComponent<TestingScript>();
  script->onButtonEnable();
  EXPECT_EQ(CountEvents(R"(log {"level":"error","text":"button should enable"})"), 1);
}

}  // namespace
}  // namespace game::flow_test
