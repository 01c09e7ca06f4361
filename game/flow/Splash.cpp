/*
 * Leads the player from the splash screen through privacy consent to the menu. SplashScript shows
 * its canvas after 10 s and, 2 s later, the privacy panel if consent is not yet stored. Accepting
 * stores it and moves on to the next scene, and a separate component reports the tap-to-play
 * screen and opens the menu.
 */
#include "game/flow/Splash.h"

#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

namespace game {

using engine::Services;

namespace {
constexpr const char* kPrivacyKey = "PrivacyPolicy";
}

void SplashScript::Start() {
  Invoke("EnableCanvas", 10);
  Invoke("EnablePrivacy", 12);
}

void SplashScript::EnableCanvas() {
  if (Canvas) Canvas->SetActive(true);
}

void SplashScript::EnablePrivacy() {
  // A missing key reads as 0, so a first run counts as not accepted.
  if (Services::Get<engine::PreferenceStore>().GetInt(kPrivacyKey, 0) == 0 && Privacy) Privacy->SetActive(true);
}

void PrivacyPolicy::onAccept() {
  Owner().SetActive(false);
  engine::SceneManager& scenes = engine::SceneManager::Of(GetWorld());
  scenes.LoadScene(scenes.ActiveSceneIndex() + 1);
  Services::Get<engine::PreferenceStore>().SetInt(kPrivacyKey, 1);
}

void PrivacyPolicy::PP() {
  // The first flag set decides which policy opens; with none set, nothing happens.
  if (pelk)
    engine::Application::OpenURL(pelkUrl);
  else if (vantor)
    engine::Application::OpenURL(vantorUrl);
  else if (ostra)
    engine::Application::OpenURL(ostraUrl);
  else if (brem)
    engine::Application::OpenURL(bremUrl);
}

void TaptoPlayScript::Start() {
  engine::Analytics& analytics = Services::Get<engine::Analytics>();
  analytics.Initialize();
  analytics.ProgressionEvent(engine::ProgressionStatus::Start, "Screen 1 Tap to Play");
  analytics.LogEvent("Screen 1 Tap to Play");
}

void TaptoPlayScript::LoadMenuScene() { engine::SceneManager::Of(GetWorld()).LoadScene(1); }

}  // namespace game
