#pragma once
// Scene 3: one button per level, later levels locked, and the loading overlay that gives
// the ads a few seconds before the gameplay scene loads.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Routine.h"
#include "platform/core/TypeOf.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace game {

class LevelSelect : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelSelect";
  static void Describe(engine::ClassBuilder<LevelSelect>& c) {
    c.Field("Load_Screen", &LevelSelect::Load_Screen).Required().Doc("loading overlay, inactive at start");
    c.Field("Locked", &LevelSelect::Locked).Doc("levels beyond the saved one are locked");
    c.Field("LevelButtons", &LevelSelect::LevelButtons).Required().Doc("level 1 first; each with a child \"Text\"");
    c.Field("FillBar", &LevelSelect::FillBar).Required().Doc("the loading bar");
    c.Method("PlayLevel", &LevelSelect::PlayLevel);
    c.Method("PlayGame", &LevelSelect::PlayGame);
    c.Method("BackBtn", &LevelSelect::BackBtn);
    c.Method("GameQuit", &LevelSelect::GameQuit);
    c.Method("ShowBanner", &LevelSelect::ShowBanner);
    c.Method("Adcall", &LevelSelect::Adcall);
    c.Method("ShowLoadingScreenAds", &LevelSelect::ShowLoadingScreenAds);
    c.Method("LevelStart", &LevelSelect::LevelStart);
  }

  engine::Ref<engine::GameObject> Load_Screen;
  bool Locked = false;  // a designer value: the scene sets it
  std::vector<engine::Ref<engine::Button>> LevelButtons;
  // The load the bar follows; only LevelStart sets it.
  std::shared_ptr<engine::AsyncLoad> async;
  engine::Ref<engine::Slider> FillBar;

  // The bar's value for a load's progress: full from 0.9 on, where a held load stops.
  static float BarValue(float progress) { return progress >= 0.9f ? 1.0f : progress; }

  void Start() override;
  void Update() override;
  void PlayLevel(int level);
  void PlayGame();
  void BackBtn();
  void GameQuit();
  void ShowBanner();
  void Adcall();
  engine::Routine ShowLoadingScreenAds();
  engine::Routine LevelStart();

 private:
  void ApplyLock();
};

}  // namespace game
