/*
 * Compares the camera's state with hidden_ in each LateUpdate and acts only when they disagree, so
 * Hide and Show take turns. Hide fills the list of renderers that Show later works through and
 * empties.
 */
#include "game/hero/HeroPresence.h"

namespace game {
namespace {

void CollectShown(engine::GameObject& object, std::vector<engine::Ref<engine::Renderer>>& out) {
  for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) {
    if (renderer->Enabled()) out.emplace_back(renderer);
  }
  for (engine::GameObject* child : object.Children()) CollectShown(*child, out);
}

}  // namespace

void HeroPresence::Describe(engine::ClassBuilder<HeroPresence>& c) {
  c.Field("gameplayCamera", &HeroPresence::gameplayCamera).Required().Doc("while it is off, she and her controls are hidden");
  c.Field("body", &HeroPresence::body).Required().Doc("the player character; the renderers below it are hidden");
  c.Field("controls", &HeroPresence::controls).Doc("on-screen controls switched off with her");
}

void HeroPresence::LateUpdate() {
  // Without a camera, she stays as she last was, shown or hidden.
  if (!gameplayCamera) return;
  const bool camera_on = gameplayCamera->ActiveInHierarchy();
  if (camera_on && hidden_) Show();
  if (!camera_on && !hidden_) Hide();
}

void HeroPresence::Hide() {
  hidden_ = true;
  hidden_renderers_.clear();
  // The list is taken once per hiding: a renderer enabled while she is hidden stays visible.
  if (body) CollectShown(*body, hidden_renderers_);
  for (const engine::Ref<engine::Renderer>& renderer : hidden_renderers_) renderer->SetEnabled(false);
  for (const engine::Ref<engine::GameObject>& control : controls) {
    if (control) control->SetActive(false);
  }
}

void HeroPresence::Show() {
  hidden_ = false;
  for (const engine::Ref<engine::Renderer>& renderer : hidden_renderers_) {
    if (renderer) renderer->SetEnabled(true);
  }
  hidden_renderers_.clear();
  // Controls have no such list: each one set is made active, whatever its state was before Hide.
  for (const engine::Ref<engine::GameObject>& control : controls) {
    if (control) control->SetActive(true);
  }
}

}  // namespace game
