#include "game/flow/DisableControls.h"

namespace game {

void DisableControls::Start() {
  if (carCamera) carCamera->SetActive(Carcam);
  if (carControls) carControls->SetActive(carCtrl);
  if (playerCam) playerCam->SetActive(PlyerCam);
  if (player) player->SetActive(playerCtrl);
  // Switched off, the controls stay in the scene, invisible and deaf to touches.
  if (playerControls) {
    playerControls->interactable = playerCtrl;
    playerControls->alpha = playerCtrl ? 1.0f : 0.0f;
  }
}

void DisableControls::GiveBack() {
  if (playerCam) playerCam->SetActive(true);
  if (player) player->SetActive(true);
  if (playerControls) {
    playerControls->interactable = true;
    playerControls->alpha = 1;
  }
}

}  // namespace game
