/*
 * Lets tests of the level flow run without a scene file. A test calls MakeLevels with one plan per
 * level, then StartAndConfirm to run the first frame and dismiss the instruction, and moves time
 * on with Frames or Seconds. Results are read from the objects' active state and from the text
 * collected by an event subscription that lasts from SetUp to TearDown.
 */
#pragma once
// A world with a level controller, its panels, sounds and levels made in code, fresh
// services and game state, and a record of the events the game wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/SoundDecoding.h"
#include "platform/core/EventStream.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game::flow_test {

using engine::GameObject;
using engine::World;

// One step is a 60th of a second; Seconds counts on the same rate.
constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;

// Makes a clip of constant samples, 8000 for each second, so its length is known exactly: 0.5 s
// gives 4000 samples. No sound file is needed.
inline engine::AssetRef<engine::AudioClip> Tone(const std::string& name, double seconds) {
  engine::DecodedSound sound{1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 4096)};
  return {name, std::make_shared<const engine::AudioClip>(name, std::move(sound))};
}

// The defaults describe an untimed level with a single objective; seconds matters for a timed one.
struct LevelPlan {
  int objectives = 1;
  bool timed = false;
  float seconds = 0;
};

class FlowTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Services::Reset();
    engine::Application::Reset();
    GameManager::ResetInstance();
    Preferences::ResetInstance();
    // The callback captures this fixture, so TearDown has to unsubscribe before the object goes
    // away. A log or analytics event is stored twice: in its own list and, with its name in front,
    // in events.
    token_ = engine::EventStream::Subscribe([this](std::string_view event, const engine::EventFields& fields) {
      if (event == "log") logs.push_back(fields["text"].get<std::string>());
      if (event == "analytics") analytics.push_back(fields.dump());
      events.push_back(std::string(event) + " " + fields.dump());
    });
  }

  void TearDown() override {
    engine::EventStream::Unsubscribe(token_);
    engine::Services::Reset();
  }

  // A level controller over one level object per plan; nothing has started yet.
  LevelManager& MakeLevels(const std::vector<LevelPlan>& plans) {
    // The controller is wired up inside one batch, so its panels, sounds and levels are in place
    // before the batch ends and before a frame runs.
    world.BeginBatch();
    GameObject* game = world.CreateObject("Game");
    game->SetTag("GameController");
    level_manager = game->AddComponent<LevelManager>();
    LevelManager& lm = *level_manager;
    lm.taskButton = Panel("TaskButton");
    lm.PlayerMain = world.CreateObject("Player");
    lm.PlayerMain->SetTag("Player");
    Game_Dialogues& ui = lm.Game_Elements;
    ui.LevelComplete = Panel("LevelComplete");
    ui.FinalComplete = Panel("FinalComplete");
    ui.LevelFailed = Panel("LevelFailed");
    ui.GameExit = Panel("GameExit");
    ui.Instruction_Panel = Panel("Instruction");
    ui.InstructionText = world.CreateObject("Text", ui.Instruction_Panel.Get())->AddComponent<engine::Text>();
    ui.LoadingScreen = Panel("Loading");
    // Made directly and not through Panel, so unlike the screens above it the timer is not
    // switched off here.
    ui.Timer = world.CreateObject("Timer");
    ui.Timer_txt = world.CreateObject("Text", ui.Timer.Get())->AddComponent<engine::Text>();
    SFX_Objects& sfx = lm.SFX_Elements;
    sfx.Background_SFX = world.CreateObject("Background");
    background = sfx.Background_SFX->AddComponent<engine::AudioSource>();
    background->clip = Tone("Music", 1);
    background->loop = true;
    GameObject* fx = world.CreateObject("FX");
    sfx.FXAudioSource = fx->AddComponent<engine::AudioSource>();
    // Keeps the effects source from playing by itself, so what it plays comes from the game.
    sfx.FXAudioSource->playOnAwake = false;
    sfx.LevelCompleteSFX = Tone("Win", 0.5);
    sfx.LevelFailedSFX = Tone("Lose", 0.5);
    sfx.CoundDownSFX = Panel("CountDown");
    for (std::size_t i = 0; i < plans.size(); ++i) {
      GameObject* group = Panel("Level" + std::to_string(i + 1));
      GameObject* spawn = world.CreateObject("Spawn", group);
      // The x position differs per level, level 2 spawning at (2, 0, 2), so a test can tell from
      // the player's place which level started.
      spawn->GetTransform().SetPosition({static_cast<float>(i + 1), 0, 2});
      spawn->GetTransform().SetEulerAngles({0, 90, 0});
      lm.Levels.push_back({group, &spawn->GetTransform(), plans[i].objectives, plans[i].timed, plans[i].seconds,
                           "Do task " + std::to_string(i + 1)});
    }
    world.EndBatch();
    return lm;
  }

  // Runs the first frame (the level starts) and confirms the instruction.
  void StartAndConfirm() {
    // MakeLevels must have been called, as level_manager is null until then.
    Frames(1);
    level_manager->HideInstruction();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  // Rounds to the nearest whole frame, so a product just under an integer does not lose one: 0.45
  // s is 27 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  // False also for a path that does not exist, so a misspelt name satisfies a check for
  // inactivity. Only the object's own switch is read, not its parents'.
  bool Active(const char* name) const {
    const GameObject* object = world.FindByPath(name);
    return object != nullptr && object->ActiveSelf();
  }
  int CountLogs(const std::string& text) const { return static_cast<int>(std::count(logs.begin(), logs.end(), text)); }
  // Compares whole entries, so the text must be the event name, a space and the fields exactly as
  // dumped.
  int CountEvents(const std::string& text) const {
    return static_cast<int>(std::count(events.begin(), events.end(), text));
  }

  World world;
  // Both pointers refer to components owned by world and are set by MakeLevels.
  LevelManager* level_manager = nullptr;
  engine::AudioSource* background = nullptr;
  std::vector<std::string> logs;
  std::vector<std::string> analytics;
  std::vector<std::string> events;

 private:
  // Screens start switched off, so a test that finds one active knows the game has shown it.
  GameObject* Panel(const std::string& name) {
    GameObject* object = world.CreateObject(name);
    object->SetActive(false);
    return object;
  }

  int token_ = 0;
};

}  // namespace game::flow_test
