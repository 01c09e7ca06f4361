/*
 * Locks level buttons by saved progress, records the chosen level and covers the way into gameplay
 * with a loading overlay and ads. PlayLevel stores the choice in GameManager and then starts the
 * same routine that PlayGame starts with the stored choice untouched. Update moves the fill bar
 * for as long as async holds a load.
 */
#include "game/flow/LevelSelect.h"

#include "game/flow/GameManager.h"
#include "game/flow/Preferences.h"
#include "platform/ads/Advertising.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/scene/SceneManager.h"

namespace game {

using engine::Services;

namespace {
constexpr const char* kScreenStart = "Screen 3 Level Selection Start";
}

void LevelSelect::Start() {
  if (FillBar) FillBar->SetValue(0);
  ApplyLock();
  Services::Get<engine::Advertising>().ShowBanner(engine::BannerPosition::Top);
  engine::Analytics& analytics = Services::Get<engine::Analytics>();
  analytics.ProgressionEvent(engine::ProgressionStatus::Start, kScreenStart);
  analytics.LogEvent(kScreenStart);
}

void LevelSelect::ApplyLock() {
  if (!Locked) return;
  const int unlocked = Preferences::Instance().Level();
  for (int i = 0; i < static_cast<int>(LevelButtons.size()); ++i) {
    // Button i stands for level i + 1, so a saved level of 3 keeps indices 0 to 2 open and locks
    // from index 3 on. Empty entries are skipped.
    if (i < unlocked || !LevelButtons[i]) continue;
    LevelButtons[i]->interactable = false;
    for (engine::GameObject* child : LevelButtons[i]->Owner().Children()) {
      if (child->Name() != "Text") continue;
      if (auto* label = child->GetComponent<engine::Text>()) label->SetEnabled(false);
      break;
    }
  }
}

void LevelSelect::Update() {
  if (engine::Application::IsPhone() && engine::Input::GetKey("escape")) engine::SceneManager::Of(GetWorld()).LoadScene(1);
  if (async && FillBar) FillBar->SetValue(BarValue(async->Progress()));
}

void LevelSelect::PlayLevel(int level) {
  GameManager& game = GameManager::Instance();
  // Both values are set before the routine starts, since GameManager is what carries them past the
  // scene change.
  game.CurrentLevel = level;
  game.SessionStatus = 1;
  StartRoutine(ShowLoadingScreenAds());
}

void LevelSelect::PlayGame() { StartRoutine(ShowLoadingScreenAds()); }

void LevelSelect::BackBtn() { engine::SceneManager::Of(GetWorld()).LoadScene(2); }

void LevelSelect::GameQuit() { engine::Application::Quit(); }

void LevelSelect::ShowBanner() { Services::Get<engine::Advertising>().ShowBannerIfAvailable(engine::BannerPosition::Top); }

void LevelSelect::Adcall() { Services::Get<engine::Advertising>().ShowInterstitialIfAvailable(); }

engine::Routine LevelSelect::ShowLoadingScreenAds() {
  if (Load_Screen) Load_Screen->SetActive(true);
  co_await engine::WaitForSeconds{0};
  ShowBanner();
  co_await engine::WaitForSeconds{4.5f};
  // The banner goes before the interstitial is requested, so the two are not up together. The
  // waits add up to 5 s between the overlay appearing and the load starting.
  Services::Get<engine::Advertising>().HideBanner();
  Adcall();
  co_await engine::WaitForSeconds{0.5f};
  engine::SceneManager::Of(GetWorld()).LoadSceneAsync(4);
}

engine::Routine LevelSelect::LevelStart() {
  std::shared_ptr<engine::AsyncLoad> load = engine::SceneManager::Of(GetWorld()).LoadSceneAsync(3);
  // Stored before the wait below, so that Update can read the progress while this routine is
  // suspended.
  async = load;
  if (Load_Screen) Load_Screen->SetActive(true);
  co_await *load;
}

}  // namespace game
