/*
 * Puts the game into a known running state on entering the menu, serves the menu's buttons and
 * dialogs, and keeps a single background sound object alive across scenes. The exit dialog picks
 * one advert each time it is enabled, and the rating dialog writes the answer to the preference
 * store before it closes. The sound controller registers itself in a static pointer that other
 * code reaches through Instance.
 */
#include "game/flow/MainMenu.h"

#include "platform/ads/Advertising.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

namespace game {

using engine::Services;

// Null until the first Awake and again once that object is destroyed, so callers have to check it.
BgSoundController* BgSoundController::instance_ = nullptr;

void MainMenu::Start() {
  Services::Get<engine::Advertising>().Initialize();
  engine::Analytics& analytics = Services::Get<engine::Analytics>();
  analytics.Initialize();
  engine::Application::SetTargetFrameRate(60);
  // Undoes a freeze, and the next line a sound pause, that an earlier scene may have left in
  // force.
  GetWorld().SetTimeScale(1);
  engine::AudioListener::SetPause(false);
  Invoke("showsmartbanner", 2);
  analytics.ProgressionEvent(engine::ProgressionStatus::Start, "Screen 2 Main Menu Start");
  analytics.LogEvent("Screen 2 Main Menu Start");
}

void MainMenu::showsmartbanner() { Services::Get<engine::Advertising>().ShowBanner(engine::BannerPosition::Top); }

void MainMenu::Update() {
  if (engine::Application::IsPhone() && engine::Input::GetKey("escape") && ExitDialog) ExitDialog->SetActive(true);
}

void MainMenu::PlayBtn() { Invoke("loadlevel", 0.5f); }

void MainMenu::loadlevel() { engine::SceneManager::Of(GetWorld()).LoadScene(2); }

void MainMenu::Exit() { engine::Application::Quit(); }

void MainMenu::MoreFunBtn() { engine::Application::OpenURL(developerPageUrl); }

void MainMenu::PrivacyPolicy() { engine::Application::OpenURL(privacyPolicyUrl); }

void ExitDialog::OnEnable() {
  // The pick stays in the member so that a click opens the address belonging to the image on show.
  random = engine::Random::Range(0, static_cast<int>(adsArray.size()));
  // With an empty adsArray no index passes the size check, and the image stays as it is.
  if (_adsImage && random < static_cast<int>(adsArray.size())) _adsImage->sprite = adsArray[random]._image;
}

void ExitDialog::OnAdsButtonClick() {
  if (random >= 0 && random < static_cast<int>(adsArray.size())) engine::Application::OpenURL(adsArray[random]._url);
}

void RatingDialog::showDilaog() {
  if (RateUsDilog) RateUsDilog->SetActive(true);
}

void RatingDialog::HideDilaog() {
  if (RateUsDilog) RateUsDilog->SetActive(false);
}

void RatingDialog::eventHandler(std::string btnTag) {
  engine::PreferenceStore& prefs = Services::Get<engine::PreferenceStore>();
  if (btnTag == "no") {
    prefs.SetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_NO);
  } else if (btnTag == "yes") {
    prefs.SetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_RATEUS);
    engine::Application::OpenURL(storeDetailsUrl + engine::Application::Identifier());
  } else if (btnTag == "later") {
    prefs.SetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
  } else {
    // An unknown tag stores nothing and leaves the dialog open.
    return;
  }
  HideDilaog();
}

void BgSoundController::Awake() {
  if (instance_ && instance_ != this) {
    // Switched off at once so that the copy's own sound never starts in its last frame.
    Owner().SetActive(false);
    GetWorld().Destroy(&Owner());
    return;
  }
  instance_ = this;
  GetWorld().DontDestroyOnLoad(&Owner());
}

void BgSoundController::OnDestroy() {
  // A discarded copy is destroyed too, and must not clear the pointer to the object that was kept.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace game
