#pragma once
// Sets, when a level's objects are switched on, which camera and which controls are live.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

class DisableControls : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DisableControls";
  static void Describe(engine::ClassBuilder<DisableControls>& c) {
    c.Field("carCamera", &DisableControls::carCamera).Doc("optional");
    c.Field("carControls", &DisableControls::carControls).Doc("optional");
    c.Field("playerCam", &DisableControls::playerCam).Doc("optional");
    c.Field("playerControls", &DisableControls::playerControls).Required().Doc("the player's on-screen controls, with a CanvasGroup");
    c.Field("player", &DisableControls::player).Required();
    // These flags default to false, so a scene that leaves one out has its target switched off.
    c.Field("carCtrl", &DisableControls::carCtrl);
    c.Field("Carcam", &DisableControls::Carcam);
    c.Field("PlyerCam", &DisableControls::PlyerCam);
    c.Field("playerCtrl", &DisableControls::playerCtrl);
  }

  engine::Ref<engine::GameObject> carCamera;
  engine::Ref<engine::GameObject> carControls;
  engine::Ref<engine::GameObject> playerCam;
  engine::Ref<engine::CanvasGroup> playerControls;
  engine::Ref<engine::GameObject> player;
  bool carCtrl = false;
  bool Carcam = false;
  bool PlyerCam = false;
  // Drives two targets: the player object's active state and the control group, which gets alpha 1
  // and accepts input when true, alpha 0 and no input when false.
  bool playerCtrl = false;

  void Start() override;
  // Gives the player back what Start took from her: her camera, herself and her controls.
  void GiveBack();
};

}  // namespace game
