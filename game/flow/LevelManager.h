#pragma once
// Runs one level of the gameplay scene: switches on the level's objects, places the
// player, freezes the game behind the instruction, counts down, counts objectives, and
// ends the level with a panel, a sound, analytics, saved progress and an advertisement.
// Its panels' buttons call its public operations; the task zones reach it through the
// two signals.

#include <string>
#include <vector>

#include "game/flow/Game_Dialogues.h"
#include "game/flow/Level_Data.h"
#include "game/flow/SFX_Objects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/core/TypeOf.h"
#include "platform/routines/Routine.h"

namespace game {

class LevelManager : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelManager";
  static void Describe(engine::ClassBuilder<LevelManager>& c) {
    c.Field("taskButton", &LevelManager::taskButton).Required().Doc("the on-screen task button");
    c.Field("PlayerMain", &LevelManager::PlayerMain).Required().Doc("root of the player character, moved to the spawn point");
    c.Field("Game_Elements", &LevelManager::Game_Elements);
    c.Field("SFX_Elements", &LevelManager::SFX_Elements);
    c.Field("Levels", &LevelManager::Levels).Doc("every level, level 1 first");
    c.Field("Current", &LevelManager::Current).Doc("the running level, 1-based");
    c.Field("isTimerEnabled", &LevelManager::isTimerEnabled);
    c.Field("StartLevel", &LevelManager::StartLevel).Doc("not read");
    c.Field("LevelTime", &LevelManager::LevelTime).Doc("seconds left");
    c.Field("Objectives", &LevelManager::Objectives).Doc("objectives left");
    c.Field("allAudioSource", &LevelManager::allAudioSource).Doc("the sources silenced at the level's end");
    c.Method("HideInstruction", &LevelManager::HideInstruction);
    c.Method("PauseGame", &LevelManager::PauseGame);
    c.Method("ResumeGame", &LevelManager::ResumeGame);
    c.Method("RetryLevel", &LevelManager::RetryLevel);
    c.Method("NextLevel", &LevelManager::NextLevel);
    c.Method("MainMenu", &LevelManager::MainMenu);
    c.Method("ontaskButtonPressed", &LevelManager::ontaskButtonPressed);
    c.Method("taskButtonEnable", &LevelManager::taskButtonEnable);
    c.Method("ShowInstructionForObjective", &LevelManager::ShowInstructionForObjective);
    c.Method("OnLevelCheck", &LevelManager::OnLevelCheck);
    c.Method("TimerTick", &LevelManager::TimerTick);
  }

  // The task button was pressed; every enabled task zone reacts.
  static engine::Signal<> taskButtonPressed;

  engine::Ref<engine::GameObject> taskButton;
  engine::Ref<engine::GameObject> PlayerMain;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  std::vector<Level_Data> Levels;
  int Current = 0;
  bool isTimerEnabled = false;
  int StartLevel = 1;
  float LevelTime = 0;
  int Objectives = 0;
  std::vector<engine::Ref<engine::AudioSource>> allAudioSource;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Panel buttons.
  void HideInstruction();
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();
  void ontaskButtonPressed();

  // Called by the task zones and the tutorial.
  void taskButtonEnable(bool val);
  void ShowInstructionForObjective(std::string info);
  void OnLevelCheck();

  // The countdown, once a second of game time while the level is timed.
  void TimerTick();

 private:
  struct Silenced {
    engine::Ref<engine::AudioSource> source;
    bool wasPlaying = false;
  };

  void BeginLevel();
  void ShowInstruction(const std::string& text);
  void SilenceAllSounds();
  void RestorePersistentSounds();
  void EndLevel(const engine::AssetRef<engine::AudioClip>& clip);
  engine::Routine OnLevelStatus();
  void UpdateProgress();
  void LoadScene(int index);
  int LevelCount() const { return static_cast<int>(Levels.size()); }
  std::string Number() const { return std::to_string(Current); }

  // Sources on objects kept across scene loads, which the level's end must not leave
  // silent for the rest of the game.
  std::vector<Silenced> persistent_silenced_;
};

}  // namespace game
