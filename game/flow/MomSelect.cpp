/*
 * Runs a showcase of three choices with a camera that glides after the chosen model. The arrows
 * change count, Update turns count into the visible group and GameManager's selection, and
 * Retarget picks the model to follow and saves the choice. LateUpdate then moves the camera
 * towards its target at a limited speed. Disabling the component hides all the models and groups.
 */
#include "game/flow/MomSelect.h"

#include <string>

#include "game/flow/GameManager.h"
#include "platform/ads/Advertising.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Services.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/scene/SceneManager.h"

namespace game {

using engine::Services;

camsmoothness* camsmoothness::instance = nullptr;

namespace {
constexpr const char* kScreenStart = "Screen 4 Mom Selection Start";

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void camsmoothness::Start() {
  instance = this;
  GetWorld().SetTimeScale(1);
  Services::Get<engine::Advertising>().ShowBanner(engine::BannerPosition::Top);
  engine::Analytics& analytics = Services::Get<engine::Analytics>();
  analytics.ProgressionEvent(engine::ProgressionStatus::Start, kScreenStart);
  analytics.LogEvent(kScreenStart);
}

void camsmoothness::OnDestroy() {
  // Cleared only if it still points here, since another instance may have started and taken it
  // over in the meantime.
  if (instance == this) instance = nullptr;
}

void camsmoothness::Update() {
  const engine::Ref<engine::GameObject>* groups[] = {&d1, &d2, &d3};
  // The index counts from 0 and the stored selection from 1: count 1 shows d2 alone and stores 2.
  // A count outside 0 to 2 changes neither.
  if (count >= 0 && count <= 2) {
    for (int i = 0; i < 3; ++i) SetActive(*groups[i], i == count);
    GameManager::Instance().MummySelected = count + 1;
  }
  if (SelectMummyBtn)
    if (auto* button = SelectMummyBtn->GetComponent<engine::Button>()) button->interactable = true;
}

void camsmoothness::LateUpdate() {
  if (!target) {
    engine::Log::Error("No target is set in the SmoothFollow Script attached to " + Owner().Name());
    // Switching itself off keeps the error from being logged every frame. It also triggers
    // OnDisable, which hides the showcase.
    SetEnabled(false);
    return;
  }
  engine::Transform& self = GetTransform();
  // The goal lies behind and above the target in the target's own axes. With the target unrotated
  // at the origin, height 2 and distance 5 give (0, 2, -5).
  const engine::Vector3 goal = target->Position() + target->Up() * height - target->Forward() * distance;
  const engine::Quaternion look = engine::Quaternion::LookRotation(target->Position() - self.Position(), target->Up());
  const float dt = engine::Time::DeltaTime();

  const engine::Vector3 position = self.Position();
  const float gap = engine::Vector3::Distance(goal, position);
  const float step = positionDamping * dt;
  // positionDamping is a speed in units per second, not a smoothing factor. At 3 and a frame of
  // 0.02 s the step is 0.06: a gap of 0.6 closes by a tenth, while a gap of 0.05 lands exactly on
  // the goal. Landing avoids overshoot and, at gap zero, the division.
  self.SetPosition(gap == 0 || gap <= step ? goal : position + (goal - position) * (step / gap));

  const engine::Quaternion rotation = self.Rotation();
  const float dot = engine::Quaternion::Dot(engine::Quaternion::Normalize(rotation), engine::Quaternion::Normalize(look));
  // A quaternion and its negative describe the same rotation, hence the absolute value. Rotations
  // within about 0.16 degrees snap together, which keeps a near-zero angle out of the division
  // below.
  if ((dot < 0 ? -dot : dot) > 0.999999f) {
    self.SetRotation(look);
  } else {
    const float angle = engine::Quaternion::Angle(rotation, look);
    const float turn = rotationDamping * dt;
    // The turn is capped in the same way: an allowed turn of 2 against an angle of 8 covers a
    // quarter of the way.
    self.SetRotation(engine::Quaternion::Slerp(rotation, look, turn >= angle ? 1.0f : turn / angle));
  }
}

void camsmoothness::OnDisable() { HideShowcase(); }

void camsmoothness::HideShowcase() {
  for (const auto& model : selectAnimal) SetActive(model, false);
  SetActive(d1, false);
  SetActive(d2, false);
  SetActive(d3, false);
}

void camsmoothness::RightArrow() {
  count = count >= 2 ? 0 : count + 1;
  engine::Log::Info(std::to_string(count));
  Retarget();
}

void camsmoothness::LeftArrow() {
  // Wraps downwards, so 0 is followed by 2.
  count = count <= 0 ? 2 : count - 1;
  engine::Log::Info(std::to_string(count));
}

void camsmoothness::Retarget() {
  engine::PreferenceStore& prefs = Services::Get<engine::PreferenceStore>();
  for (int i = 0; i < static_cast<int>(selectAnimal.size()); ++i) {
    if (!selectAnimal[i]) continue;
    if (i != count) {
      selectAnimal[i]->SetActive(false);
      continue;
    }
    selectAnimal[i]->SetActive(true);
    const std::string& name = selectAnimal[i]->Name();
    // The saved value follows the object's name, not its place in the list, so a renamed model
    // leaves the old "SelectedAnimal" in the store.
    if (name == "Dragon1") prefs.SetInt("SelectedAnimal", 0);
    if (name == "Dragon2") prefs.SetInt("SelectedAnimal", 1);
    if (name == "Dragon3") prefs.SetInt("SelectedAnimal", 2);
  }
  // Without a model at count the camera keeps its former target, though "SelectedHorse" is still
  // saved.
  if (count >= 0 && count < static_cast<int>(selectAnimal.size()) && selectAnimal[count])
    target = &selectAnimal[count]->GetTransform();
  prefs.SetInt("SelectedHorse", count);
}

void camsmoothness::MummySelected() {
  // Saves the 1-based value that Update copied from count, not count itself.
  Services::Get<engine::PreferenceStore>().SetInt("Mummy", GameManager::Instance().MummySelected);
}

void camsmoothness::PlayGame() { engine::SceneManager::Of(GetWorld()).LoadSceneAsync(3); }

void camsmoothness::Back() {
  HideShowcase();
  engine::SceneManager::Of(GetWorld()).LoadScene(1);
}

void camsmoothness::ShowBanner() { Services::Get<engine::Advertising>().ShowBannerIfAvailable(engine::BannerPosition::Top); }

void camsmoothness::Adcall() { Services::Get<engine::Advertising>().ShowInterstitialIfAvailable(); }

engine::Routine camsmoothness::LevelStart() {
  co_await engine::WaitForSeconds{1};
  std::shared_ptr<engine::AsyncLoad> load = engine::SceneManager::Of(GetWorld()).LoadSceneAsync(4);
  async = load;
  SetActive(Load_Screen, true);
  co_await *load;
}

engine::Routine camsmoothness::ShowLoadingScreenAds() {
  SetActive(Load_Screen, true);
  co_await engine::WaitForSeconds{0};
  ShowBanner();
  co_await engine::WaitForSeconds{4.5f};
  Services::Get<engine::Advertising>().HideBanner();
  Adcall();
  co_await engine::WaitForSeconds{0.5f};
  engine::SceneManager::Of(GetWorld()).LoadSceneAsync(4);
}

}  // namespace game
