#pragma once
// Shows the player character and her on-screen controls only while her gameplay camera
// is on. A task's cutscene (or an activity board) switches that camera off and shows a
// mom of its own: the player's body is hidden then, so two moms never overlap, and her
// controls are switched off, since she cannot act; both come back with the camera. Only
// the renderers it turned off are turned on again, so a stowed weapon stays stowed.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/render/Renderer.h"

namespace game {

class HeroPresence : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HeroPresence";
  static void Describe(engine::ClassBuilder<HeroPresence>& c);

  engine::Ref<engine::GameObject> gameplayCamera;  // the camera object that follows her
  engine::Ref<engine::GameObject> body;            // her root; every renderer below it is hidden
  std::vector<engine::Ref<engine::GameObject>> controls;  // HUD and look area, switched off

  void LateUpdate() override;

 private:
  void Hide();
  void Show();

  bool hidden_ = false;
  std::vector<engine::Ref<engine::Renderer>> hidden_renderers_;
};

}  // namespace game
