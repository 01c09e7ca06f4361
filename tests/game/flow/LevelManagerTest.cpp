/*
 * Runs a level from its start through the countdown to its end, with the pause and the task button
 * beside it. MakeLevels fills the level manager; a row gives the objectives and, for a timed
 * level, a flag and the seconds. The first frame starts the level and freezes the clock until
 * HideInstruction, after which ObjectiveComplete or the timer brings the end, and its panel
 * follows about two seconds of game time later. GameManager holds the current level and the
 * status, Preferences the saved progress. Analytics, adverts and sounds are checked as recorded
 * text.
 */
#include <gtest/gtest.h>

#include "game/flow/ActionHandler.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/core/Transform.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::flow_test {
namespace {

using LevelStart = FlowTest;

TEST_F(LevelStart, SwitchesOnTheChosenLevelPlacesThePlayerAndFreezesBehindTheInstruction) {
  LevelManager& lm = MakeLevels({{1}, {3}});
  GameManager::Instance().CurrentLevel = 2;
  // A loss left over from the level before; the start has to clear it, or the end of this level
  // would show the failed panel.
  GameManager::Instance().GameStatus = GameManager::kLoose;
  Frames(1);

  EXPECT_EQ(lm.Current, 2);
  EXPECT_EQ(lm.Objectives, 3);
  EXPECT_TRUE(Active("Level2"));
  EXPECT_FALSE(Active("Level1"));
  // Level 2 has no time limit here, so the timer display stays hidden.
  EXPECT_FALSE(Active("Timer"));
  EXPECT_EQ(GameManager::Instance().GameStatus, std::nullopt);
  const engine::Transform& player = lm.PlayerMain->GetTransform();
  EXPECT_FLOAT_EQ(player.Position().x, 2);
  EXPECT_NEAR(player.EulerAngles().y, 90, 1e-3);
  EXPECT_TRUE(Active("Instruction"));
  EXPECT_EQ(lm.Game_Elements.InstructionText->text, "Do task 2");
  EXPECT_EQ(world.Clock().TimeScale(), 0);
  EXPECT_TRUE(engine::AudioListener::IsPaused());
  EXPECT_EQ(CountLogs("Current Level = 2"), 1);
  // The whole list is compared, so order and number of the reports count, as do the odd blanks
  // inside the texts.
  EXPECT_EQ(analytics, (std::vector<std::string>{
                           R"({"kind":"custom","name":"LevelStart 2","params":{"levelstart ":2}})",
                           R"({"kind":"init"})",
                           R"({"kind":"progression","status":1,"text":"Level Start 2"})",
                           R"({"kind":"log","text":"Level Start 2"})",
                       }));
  EXPECT_EQ(CountEvents(R"(ads {"call":"show-banner","position":"top","shown":true})"), 1);

  lm.HideInstruction();
  EXPECT_EQ(world.Clock().TimeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::IsPaused());
  EXPECT_FALSE(Active("Instruction"));
}

// A level number the list does not have starts the nearest level, and the game state
// follows it so that the next level comes after the one played.
TEST_F(LevelStart, ALevelNumberOutsideTheListStartsTheNearestLevelWithAnError) {
  // Numbers below 1 go to the first level and numbers above the count to the last: with two levels
  // -3 becomes 1 and 1000 becomes 2.
  const struct {
    int chosen;
    int started;
  } cases[] = {{0, 1}, {-3, 1}, {3, 2}, {1000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The log is shared by the rows, and two rows start the same level, so the count of 1 below
    // needs an empty log.
    logs.clear();
    World fresh;
    LevelManager* lm = nullptr;
    {
      fresh.BeginBatch();
      lm = fresh.CreateObject("Game")->AddComponent<LevelManager>();
      for (int i = 0; i < 2; ++i) {
        GameObject* group = fresh.CreateObject("Level" + std::to_string(i + 1));
        // Groups start switched off, so an active one proves that the manager chose it.
        group->SetActive(false);
        lm->Levels.push_back({group, &group->GetTransform(), 1, false, 0, ""});
      }
      fresh.EndBatch();
    }
    GameManager::Instance().CurrentLevel = c.chosen;
    fresh.Step(kFrame);
    EXPECT_EQ(lm->Current, c.started);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.started);
    EXPECT_TRUE(fresh.FindByPath("Level" + std::to_string(c.started))->ActiveSelf());
    EXPECT_EQ(CountLogs("Current Level " + std::to_string(c.chosen) + " is outside 1..2; level " +
                        std::to_string(c.started) + " starts"),
              1);
    EXPECT_EQ(CountLogs("Current Level = " + std::to_string(c.started)), 1);
  }
}

TEST_F(LevelStart, AnEmptyLevelListStartsNothing) {
  LevelManager& lm = MakeLevels({});
  Frames(2);
  EXPECT_EQ(lm.Objectives, 0);
  EXPECT_FALSE(Active("Instruction"));
  EXPECT_EQ(CountLogs("LevelManager on Game has no levels; none starts"), 1);
}

using Countdown = FlowTest;

TEST_F(Countdown, SixtySecondsShowFiftyNineFirstTurnRedAtFifteenAndFailAtZero) {
  // The first tick comes with the start and takes 60 to 59. The rest need running time: 43.5
  // seconds give 43 ticks, and 59 less 43 is 16. The extra half second keeps the checks midway
  // between two ticks.
  LevelManager& lm = MakeLevels({{2, true, 60}, {1}});
  Frames(1);
  const engine::Text& text = *lm.Game_Elements.Timer_txt;
  EXPECT_TRUE(Active("Timer"));
  EXPECT_EQ(text.text, "00:59") << "the first tick runs at once, even behind the instruction";
  Seconds(5);
  EXPECT_EQ(text.text, "00:59") << "the frozen game stands still";
  lm.HideInstruction();
  Seconds(43.5);
  EXPECT_EQ(text.text, "00:16");
  EXPECT_EQ(text.color, engine::Color::White());
  EXPECT_FALSE(Active("CountDown"));
  Seconds(1);
  // The warning begins at 15 exactly: red text and the countdown object together. At 16 neither
  // was there.
  EXPECT_EQ(text.text, "00:15");
  EXPECT_EQ(text.color, engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(Active("CountDown"));
  Seconds(14);
  EXPECT_EQ(text.text, "00:01");
  EXPECT_EQ(GameManager::Instance().GameStatus, std::nullopt);
  Seconds(1);
  EXPECT_EQ(text.text, "00:00");
  // The status changes with the tick that reaches zero, while the panel waits. Half a second after
  // the loss the sound has played but LevelFailed is still hidden.
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_FALSE(Active("CountDown"));
  EXPECT_EQ(CountLogs("Current Level = 1"), 1);
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), R"({"kind":"progression","status":1,"text":"Level 1 Lost "})"), 1);
  EXPECT_EQ(CountEvents(R"(audio {"action":"one-shot","source":"FX","clip":"Lose"})"), 1);
  EXPECT_FALSE(Active("Background"));
  EXPECT_FALSE(Active("LevelFailed"));

  Seconds(2);
  EXPECT_TRUE(Active("LevelFailed"));
  EXPECT_FALSE(Active("LevelComplete"));
  EXPECT_EQ(analytics.end()[-2], R"({"kind":"custom","name":"LevelFail 1","params":{"levelfail ":1}})");
  EXPECT_EQ(analytics.back(), R"({"kind":"log","text":"Level 1 Failed "})");
  EXPECT_EQ(world.Clock().TimeScale(), 0);
  // The repeating tick has to be cancelled at the loss, and the saved level stays at 1 because a
  // lost level earns no progress.
  EXPECT_FALSE(lm.IsInvoking("TimerTick"));
  EXPECT_EQ(Preferences::Instance().Level(), 1);
}

TEST_F(Countdown, AFractionalLengthStopsBelowZeroAndNeverFails) {
  // The ticks go 9.5, 8.5 and so on to 0.5 and then -0.5, so the value passes zero without
  // equalling it. The count rests there, the display stays at 00:00 and the tick remains
  // scheduled.
  LevelManager& lm = MakeLevels({{1, true, 10.5f}});
  StartAndConfirm();
  Seconds(30);
  EXPECT_FLOAT_EQ(lm.LevelTime, -0.5f);
  EXPECT_EQ(lm.Game_Elements.Timer_txt->text, "00:00");
  EXPECT_EQ(GameManager::Instance().GameStatus, std::nullopt);
  EXPECT_FALSE(Active("LevelFailed"));
  EXPECT_TRUE(lm.IsInvoking("TimerTick"));
}

TEST_F(Countdown, TheLastObjectiveWithTimeLeftStopsTheClockAndCompletes) {
  LevelManager& lm = MakeLevels({{1, true, 60}, {1}});
  StartAndConfirm();
  Seconds(10.5);
  GameManager::Instance().ObjectiveComplete();
  EXPECT_EQ(CountEvents(R"(audio {"action":"one-shot","source":"FX","clip":"Win"})"), 1);
  // The time left is noted right after the completion and compared 1.9 seconds later, which would
  // show any tick still running.
  const float left = lm.LevelTime;
  Seconds(1.9);
  EXPECT_EQ(lm.LevelTime, left);
  EXPECT_FALSE(Active("LevelComplete"));
  Seconds(0.2);
  EXPECT_TRUE(Active("LevelComplete"));
  // Level 1 of two is not the last, so the ordinary panel appears and level 2 becomes the saved
  // one.
  EXPECT_FALSE(Active("FinalComplete"));
  EXPECT_EQ(GameManager::Instance().GameStatus, std::nullopt);
  EXPECT_EQ(Preferences::Instance().Level(), 2);
  // The first two entries come with the last objective, the other two with the panel. The texts
  // differ only in "Completed" and "Complete".
  const std::vector<std::string> tail(analytics.end() - 4, analytics.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      R"({"kind":"progression","status":1,"text":"Level 1 Completed "})",
                      R"({"kind":"log","text":"Level 1 Completed "})",
                      R"({"kind":"custom","name":"LevelComplete 1","params":{"levelcomplete ":1}})",
                      R"({"kind":"log","text":"Level 1 Complete "})",
                  }));
}

// The level check sees the count first, so the completion's sound and texts come, but
// the status decides the panel. The first routine's freeze holds the second for good.
TEST_F(Countdown, AnObjectiveCompletedInTheWaitAfterALossStillFails) {
  // Three seconds become 2 on the first tick, so zero comes after 2 running seconds and the loss
  // is in place at 2.5.
  LevelManager& lm = MakeLevels({{1, true, 3}, {1}});
  StartAndConfirm();
  Seconds(2.5);
  ASSERT_EQ(GameManager::Instance().GameStatus, "Loose");
  Seconds(1);
  // This is about 1.5 seconds after the loss, inside its wait of two. The failed panel then
  // freezes the clock, and the wait begun here, which counts game time, does not run out. That is
  // why "Level 1 Complete " is not logged and no progress is saved.
  GameManager::Instance().ObjectiveComplete();
  EXPECT_EQ(lm.Objectives, 0);
  Seconds(3);
  EXPECT_TRUE(Active("LevelFailed"));
  EXPECT_FALSE(Active("LevelComplete"));
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(CountEvents(R"(audio {"action":"one-shot","source":"FX","clip":"Win"})"), 1);
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), R"({"kind":"log","text":"Level 1 Failed "})"), 1);
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), R"({"kind":"log","text":"Level 1 Complete "})"), 0);
  EXPECT_EQ(Preferences::Instance().Level(), 1);
}

using LevelEnd = FlowTest;

TEST_F(LevelEnd, ProgressRisesOnlyFromTheSavedLevelAndNeverPastTheLast) {
  // Progress grows by one when the level played is the saved one: 3 and 3 give 4. Replaying level
  // 3 with 4 saved changes nothing, nor does playing 2 with 3 saved. With five levels, 5 stays 5.
  const struct {
    int saved, played, expected;
  } cases[] = {{3, 3, 4}, {4, 3, 4}, {3, 2, 3}, {5, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", played " << c.played);
    engine::Services::Get<engine::PreferenceStore>().SetInt("level", c.saved);
    // Preferences reads the store when its instance is first used, so the old instance has to go
    // after the new number is stored.
    Preferences::ResetInstance();
    GameManager::Instance().CurrentLevel = c.played;
    World fresh;
    fresh.BeginBatch();
    auto* lm = fresh.CreateObject("Game")->AddComponent<LevelManager>();
    // Levels without a group or a starting place are accepted; this test needs just their number
    // and one objective each.
    for (int i = 0; i < 5; ++i) lm->Levels.push_back({nullptr, nullptr, 1, false, 0, ""});
    fresh.EndBatch();
    fresh.Step(kFrame);
    lm->HideInstruction();
    GameManager::Instance().ObjectiveComplete();
    // 130 frames are about 2.17 seconds, enough for the two second wait before the level's end.
    for (int i = 0; i < 130; ++i) fresh.Step(kFrame);
    EXPECT_EQ(Preferences::Instance().Level(), c.expected);
    // The store is asked as well, so a raised number that was kept only in memory would fail.
    EXPECT_EQ(engine::Services::Get<engine::PreferenceStore>().GetInt("level", 0), c.expected);
  }
}

TEST_F(LevelEnd, TheLastLevelShowsTheFinalPanel) {
  MakeLevels({{1}, {1}});
  GameManager::Instance().CurrentLevel = 2;
  StartAndConfirm();
  GameManager::Instance().ObjectiveComplete();
  Seconds(2.1);
  EXPECT_TRUE(Active("FinalComplete"));
  EXPECT_FALSE(Active("LevelComplete"));
}

TEST_F(LevelEnd, MoreReportsThanObjectivesGoBelowZeroAndEndTheLevelAgain) {
  LevelManager& lm = MakeLevels({{1}, {1}});
  StartAndConfirm();
  GameManager::Instance().ObjectiveComplete();
  // The count goes from 1 to 0 to -1, and both reports start an ending. They begin at the same
  // moment, so both waits finish before the freeze can hold one back, and the closing text comes
  // twice.
  GameManager::Instance().ObjectiveComplete();
  EXPECT_EQ(lm.Objectives, -1);
  EXPECT_EQ(CountLogs("Level 1 Completed "), 0) << "analytics texts are not log lines";
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), R"({"kind":"log","text":"Level 1 Completed "})"), 2);
  Seconds(3);
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), R"({"kind":"log","text":"Level 1 Complete "})"), 2);
  EXPECT_EQ(Preferences::Instance().Level(), 2) << "the second report finds the saved level past this one";
}

TEST_F(LevelEnd, SilencesEverySourceButTheEffectsOne) {
  LevelManager& lm = MakeLevels({{1}});
  GameObject* radio = world.CreateObject("Radio");
  auto* other = radio->AddComponent<engine::AudioSource>();
  StartAndConfirm();
  GameManager::Instance().ObjectiveComplete();
  EXPECT_FALSE(other->Enabled());
  EXPECT_FALSE(Active("Background"));
  EXPECT_TRUE(lm.SFX_Elements.FXAudioSource->Enabled());
  // The sources are gathered after the background's object was switched off, so the two found are
  // the radio and the effects source.
  EXPECT_EQ(lm.allAudioSource.size(), 2u) << "the background's object is off by then; the effects source counts";
}

// The menus' music lives on an object kept across loads; the level's end must not
// leave it silent once the level's scene is gone.
TEST_F(LevelEnd, APersistentSoundPlaysAgainOnceTheLevelsSceneIsGone) {
  MakeLevels({{1}});
  GameObject* music = world.CreateObject("Music");
  world.DontDestroyOnLoad(music);
  auto* menu_music = music->AddComponent<engine::AudioSource>();
  // Set before the clip is given, so that the sound runs because of Play and not by itself. The
  // second source is left silent to show that restoring is not the same as starting.
  menu_music->playOnAwake = false;
  menu_music->clip = Tone("Theme", 2);
  menu_music->loop = true;
  menu_music->Play();
  auto* quiet = world.CreateObject("Quiet")->AddComponent<engine::AudioSource>();
  world.DontDestroyOnLoad(&quiet->Owner());
  quiet->playOnAwake = false;
  StartAndConfirm();
  GameManager::Instance().ObjectiveComplete();
  // The level's end reaches kept objects too and disables their sources at once. Their former
  // state has to be remembered until the level's own scene is destroyed.
  ASSERT_FALSE(menu_music->Enabled());
  ASSERT_FALSE(quiet->Enabled());
  Seconds(3);

  world.DestroyScene();
  EXPECT_TRUE(menu_music->Enabled());
  EXPECT_TRUE(menu_music->IsPlaying());
  EXPECT_TRUE(quiet->Enabled());
  EXPECT_FALSE(quiet->IsPlaying()) << "a source that was quiet stays quiet";
}

using Panels = FlowTest;

TEST_F(Panels, PauseFreezesAndShowsAnInterstitialResumeGoesOn) {
  LevelManager& lm = MakeLevels({{1}});
  StartAndConfirm();
  // Pausing stops both the clock and the listener, since sound does not follow the time scale by
  // itself; resuming has to undo both.
  lm.PauseGame();
  EXPECT_EQ(world.Clock().TimeScale(), 0);
  EXPECT_TRUE(engine::AudioListener::IsPaused());
  EXPECT_EQ(CountEvents(R"(ads {"call":"show-interstitial","shown":true})"), 1);
  lm.ResumeGame();
  EXPECT_EQ(world.Clock().TimeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::IsPaused());
}

TEST_F(Panels, TheTaskButtonFollowsTheZonesAndItsPressReachesTheSubscribers) {
  LevelManager& lm = MakeLevels({{1}});
  StartAndConfirm();
  // The zones reach the button through a static event and hold no reference to the level manager,
  // so the test can raise it without a zone.
  LevelObjectiveHandler::onEnableActionButton.Raise(true);
  EXPECT_TRUE(Active("TaskButton"));
  LevelObjectiveHandler::onEnableActionButton.Raise(false);
  EXPECT_FALSE(Active("TaskButton"));

  // Disabling has to end the subscription and enabling has to renew it, because the static event
  // outlives any one manager.
  lm.SetEnabled(false);
  LevelObjectiveHandler::onEnableActionButton.Raise(true);
  EXPECT_FALSE(Active("TaskButton")) << "a disabled controller no longer listens";
  lm.SetEnabled(true);

  lm.taskButtonEnable(true);
  auto* zone = world.CreateObject("Zone")->AddComponent<ActionHandler>();
  int presses = 0;
  // The callback refers to a local counter while the event is static, so the subscription has to
  // be removed before this test returns. The zone serves as the key for that.
  LevelManager::taskButtonPressed.Subscribe(*zone, [&presses] { ++presses; });
  // A press hides the button first of all for the player and also raises the event; after
  // Unsubscribe the same press leaves the counter at 1.
  lm.ontaskButtonPressed();
  EXPECT_FALSE(Active("TaskButton"));
  EXPECT_EQ(presses, 1);
  LevelManager::taskButtonPressed.Unsubscribe(*zone);
  lm.ontaskButtonPressed();
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace game::flow_test
