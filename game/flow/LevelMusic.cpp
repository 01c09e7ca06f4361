/*
 * Silences the kept menu tune on enable and remembers it in resting_, so that destruction restarts
 * only a tune this component itself switched off.
 */
#include "game/flow/LevelMusic.h"

#include "game/flow/MainMenu.h"
#include "platform/core/GameObject.h"

namespace game {

void LevelMusic::OnEnable() {
  BgSoundController* kept = BgSoundController::Instance();
  engine::AudioSource* tune = kept ? kept->GetComponent<engine::AudioSource>() : nullptr;
  // A repeated enable finds the tune already off and leaves resting_ as it was.
  if (tune == nullptr || !tune->Enabled()) return;
  tune->SetEnabled(false);
  resting_ = tune;
}

void LevelMusic::OnDestroy() {
  engine::AudioSource* tune = resting_.Get();
  if (tune == nullptr || tune->Enabled()) return;
  tune->SetEnabled(true);
  if (!tune->IsPlaying()) tune->Play();
}

}  // namespace game
