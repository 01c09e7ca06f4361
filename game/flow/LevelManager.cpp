/*
 * Runs one level from its start to its result panel. BeginLevel reads the level's data, places the
 * player and starts the countdown; TimerTick spends the time, and OnLevelCheck decides between
 * completed and failed. EndLevel then silences the scene, plays the closing sound and starts the
 * routine that shows the result. The level number and the lost mark live in GameManager, which
 * outlives the scene, so a reload picks the level up from there.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "game/flow/Preferences.h"
#include "platform/ads/Advertising.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

namespace game {

using engine::Services;

// Static, so a zone can subscribe without finding a LevelManager first; ActivityZone does so for
// as long as it is enabled.
engine::Signal<> LevelManager::taskButtonPressed;

namespace {

constexpr const char* kTimerTick = "TimerTick";

// A missing panel is a level-design error that validation reports; play goes on without it.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

engine::Analytics& Analytics() { return Services::Get<engine::Analytics>(); }

// At least two digits, as "00" formats a number: -3 is "-03".
std::string TwoDigits(int value) {
  // The value is widened before its sign is dropped, since negating the smallest int would
  // overflow.
  const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  return (value < 0 ? "-" : "") + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

}  // namespace

void LevelManager::OnEnable() {
  LevelObjectiveHandler::onEnableActionButton.Subscribe(*this, [this](bool val) { taskButtonEnable(val); });
}

void LevelManager::OnDisable() { LevelObjectiveHandler::onEnableActionButton.Unsubscribe(*this); }

void LevelManager::Start() { BeginLevel(); }

void LevelManager::BeginLevel() {
  GameManager& game = GameManager::Instance();
  // GameManager survives scene loads, so a loss from the previous try would still stand here and
  // keep TimerTick from counting down.
  game.GameStatus.reset();
  Services::Get<engine::Advertising>().ShowBanner(engine::BannerPosition::Top);
  Current = game.CurrentLevel;
  if (Levels.empty()) {
    engine::Log::Error("LevelManager on " + Owner().Path() + " has no levels; none starts");
    return;
  }
  // A level number the list does not have would read outside it: play the nearest one,
  // and keep the game state on it so the next level follows from there.
  const int valid = std::clamp(Current, 1, LevelCount());
  // With 5 levels, a stored 7 becomes 5 and a stored 0 becomes 1.
  if (valid != Current) {
    engine::Log::Error("Current Level " + std::to_string(Current) + " is outside 1.." + std::to_string(LevelCount()) +
                       "; level " + std::to_string(valid) + " starts");
    Current = valid;
    game.CurrentLevel = valid;
  }
  // Levels are numbered from 1 but the list from 0, so level 1 is entry 0. The clamp above keeps
  // this index inside the list.
  const Level_Data& level = Levels[static_cast<std::size_t>(Current - 1)];

  isTimerEnabled = level.isTimeBased;
  SetActive(Game_Elements.Timer, isTimerEnabled);

  if (PlayerMain && level.SpawnPoint) {
    engine::Transform& player = PlayerMain->GetTransform();
    player.SetPosition(level.SpawnPoint->Position());
    player.SetRotation(level.SpawnPoint->Rotation());
  }

  SetActive(level.LevelObject, true);
  // These are the running counts; the level's own entry in the list keeps its starting values.
  Objectives = level.Objective;
  LevelTime = level.LevelTime;

  ShowInstruction(level.Instruction);
  if (isTimerEnabled) InvokeRepeating(kTimerTick, 0, 1);

  engine::Log::Info("Current Level = " + Number());

  Analytics().CustomEvent("LevelStart " + Number(), {{"levelstart ", std::int64_t{Current}}});
  Analytics().Initialize();
  Analytics().ProgressionEvent(engine::ProgressionStatus::Start, "Level Start " + Number());
  Analytics().LogEvent("Level Start " + Number());
}

void LevelManager::Update() {
  if (engine::Application::IsPhone() && engine::Input::GetKey("escape")) SetActive(Game_Elements.GameExit, true);
}

void LevelManager::OnDestroy() { RestorePersistentSounds(); }

// Stops audio and game time behind the panel. HideInstruction undoes all three steps, so a panel
// opened here should be closed through it and not just switched off.
void LevelManager::ShowInstruction(const std::string& text) {
  engine::AudioListener::SetPause(true);
  if (Game_Elements.InstructionText) Game_Elements.InstructionText->text = text;
  SetActive(Game_Elements.Instruction_Panel, true);
  engine::Time::SetTimeScale(0);
}

void LevelManager::HideInstruction() {
  engine::AudioListener::SetPause(false);
  engine::Time::SetTimeScale(1);
  SetActive(Game_Elements.Instruction_Panel, false);
}

void LevelManager::PauseGame() {
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
  Services::Get<engine::Advertising>().ShowInterstitialIfAvailable();
}

void LevelManager::ResumeGame() {
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetPause(false);
}

// CurrentLevel is left alone, so the reloaded scene begins the same level again, and BeginLevel
// clears the loss.
void LevelManager::RetryLevel() { LoadScene(engine::SceneManager::Of(GetWorld()).ActiveSceneIndex()); }

void LevelManager::NextLevel() {
  if (Current == LevelCount()) return;
  // The reloaded scene is the same one; the raised number in GameManager is what makes its
  // BeginLevel choose the next level. The last level has returned above.
  ++GameManager::Instance().CurrentLevel;
  SetActive(Game_Elements.LoadingScreen, true);
  engine::SceneManager& scenes = engine::SceneManager::Of(GetWorld());
  scenes.LoadScene(std::string_view(scenes.ActiveSceneName()));
  engine::AudioListener::SetPause(false);
}

void LevelManager::MainMenu() { LoadScene(1); }

void LevelManager::LoadScene(int index) {
  SetActive(Game_Elements.LoadingScreen, true);
  engine::SceneManager::Of(GetWorld()).LoadScene(index);
  engine::AudioListener::SetPause(false);
}

void LevelManager::ontaskButtonPressed() {
  // The button is hidden before the signal goes out, so a handler that offers it again has the
  // last word.
  SetActive(taskButton, false);
  if (taskButtonPressed.HasSubscribers()) taskButtonPressed.Raise();
}

void LevelManager::taskButtonEnable(bool val) { SetActive(taskButton, val); }

void LevelManager::ShowInstructionForObjective(std::string info) { ShowInstruction(info); }

void LevelManager::TimerTick() {
  const bool lost = GameManager::Instance().IsLost();
  // Time is spent only while the level is undecided, neither lost nor out of objectives. It drops
  // before it is drawn, so a level of 90 s shows 01:29 at its first tick.
  if (LevelTime >= 0 && !lost && Objectives >= 1) LevelTime -= 1;
  const int seconds = static_cast<int>(LevelTime);
  if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
  // The warning covers 15 down to 1. It does not look at the outcome, so it can still run in the
  // two seconds between a completed level and its panel.
  if (LevelTime > 0 && LevelTime <= 15) {
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = engine::Color(1, 0, 0, 1);
    SetActive(SFX_Elements.CoundDownSFX, true);
  } else if (LevelTime == 0 && !lost && Objectives >= 1) {
    const std::string text = "Level " + Number() + " Lost ";
    Analytics().ProgressionEvent(engine::ProgressionStatus::Start, text);
    Analytics().LogEvent(text);
    // The mark must be set before OnLevelCheck, which reads it to choose failure. It also keeps
    // this branch from running again on the next tick.
    GameManager::Instance().GameStatus = GameManager::kLoose;
    SetActive(SFX_Elements.CoundDownSFX, false);
    OnLevelCheck();
  }
}

void LevelManager::OnLevelCheck() {
  // Objectives are tested first, so a level with none left counts as completed even if it is
  // marked lost. The count may pass below 0, hence the comparison. With objectives left and no
  // loss, the level simply goes on.
  if (Objectives <= 0) {
    EndLevel(SFX_Elements.LevelCompleteSFX);
    const std::string text = "Level " + Number() + " Completed ";
    Analytics().ProgressionEvent(engine::ProgressionStatus::Start, text);
    Analytics().LogEvent(text);
  } else if (GameManager::Instance().IsLost()) {
    EndLevel(SFX_Elements.LevelFailedSFX);
  }
}

void LevelManager::EndLevel(const engine::AssetRef<engine::AudioClip>& clip) {
  SetActive(SFX_Elements.Background_SFX, false);
  // Silencing comes before the closing sound: it disables the sources it finds, then enables
  // FXAudioSource again so that the clip has a source to play on.
  SilenceAllSounds();
  if (SFX_Elements.FXAudioSource) SFX_Elements.FXAudioSource->PlayOneShot(clip);
  StartRoutine(OnLevelStatus());
}

void LevelManager::SilenceAllSounds() {
  allAudioSource.clear();
  for (engine::AudioSource* source : GetWorld().FindObjectsOfType<engine::AudioSource>()) {
    allAudioSource.emplace_back(source);
    const bool known = std::any_of(persistent_silenced_.begin(), persistent_silenced_.end(),
                                   [source](const Silenced& s) { return s.source.Get() == source; });
    // Only sources kept across scene loads need a record, as they outlive this level. The playing
    // state is read before the source is disabled below, so it tells how the sound stood before
    // the level ended. A source already off, or already listed, is not recorded.
    if (source->Owner().IsPersistent() && source->Enabled() && !known) {
      persistent_silenced_.push_back({source, source->IsPlaying()});
    }
    source->SetEnabled(false);
  }
  if (SFX_Elements.FXAudioSource) SFX_Elements.FXAudioSource->SetEnabled(true);
}

// The level's scene is going: sounds kept across scene loads (the menus' music) come
// back as they were before the level ended.
void LevelManager::RestorePersistentSounds() {
  for (const Silenced& silenced : persistent_silenced_) {
    engine::AudioSource* source = silenced.source.Get();
    // A source that no longer exists is skipped, and one that is enabled again has been brought
    // back elsewhere and is left as it is.
    if (source == nullptr || source->Enabled()) continue;
    source->SetEnabled(true);
    // Play is called only for a sound that was playing before and that enabling has not already
    // started.
    if (silenced.wasPlaying && !source->IsPlaying()) source->Play();
  }
  persistent_silenced_.clear();
}

engine::Routine LevelManager::OnLevelStatus() {
  co_await engine::WaitForSeconds{2};
  // The tick is cancelled before the countdown sound goes off; a later tick within the last 15
  // seconds would switch it on again.
  CancelInvoke(kTimerTick);
  SetActive(SFX_Elements.CoundDownSFX, false);
  const std::int64_t number = Current;
  // EndLevel passes no outcome, so the lost mark is read after the wait. TimerTick sets it only
  // with objectives left, so a completed level cannot turn into a lost one in the meantime.
  if (GameManager::Instance().IsLost()) {
    SetActive(Game_Elements.LevelFailed, true);
    Analytics().CustomEvent("LevelFail " + Number(), {{"levelfail ", number}});
    Analytics().LogEvent("Level " + Number() + " Failed ");
  } else {
    UpdateProgress();
    SetActive(Current == LevelCount() ? Game_Elements.FinalComplete : Game_Elements.LevelComplete, true);
    Analytics().CustomEvent("LevelComplete " + Number(), {{"levelcomplete ", number}});
    Analytics().LogEvent("Level " + Number() + " Complete ");
  }
  Services::Get<engine::Advertising>().ShowInterstitialIfAvailable();
  engine::Time::SetTimeScale(0);
}

void LevelManager::UpdateProgress() {
  Preferences& progress = Preferences::Instance();
  // Progress moves only when the furthest unlocked level is finished. With 5 levels and 3 stored,
  // finishing 3 stores 4, replaying 2 changes nothing, and finishing 5 with 5 stored leaves it at
  // 5.
  if (Current == progress.Level() && Current < LevelCount()) progress.SetLevel(progress.Level() + 1);
}

}  // namespace game
