/*
 * Gathers the renderers of the owner and its descendants once, in Start. Each LateUpdate then
 * turns the camera's distance into one opacity and gives it to them all. A renderer added after
 * Start is not in the list, so it is not faded.
 */
#include "game/hero/HeroFade.h"

#include "game/hero/HeroCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

namespace game {
namespace {

void CollectRenderers(engine::GameObject& object, std::vector<engine::Ref<engine::Renderer>>& out) {
  for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) out.emplace_back(renderer);
  for (engine::GameObject* child : object.Children()) CollectRenderers(*child, out);
}

}  // namespace

void HeroFade::Describe(engine::ClassBuilder<HeroFade>& c) {
  c.Field("fadeFrom", &HeroFade::fadeFrom).Doc("units from her body: a camera nearer begins to fade her");
  c.Field("fadeTo", &HeroFade::fadeTo).Doc("units from her body: a camera nearer hides her");
  c.Field("opacity", &HeroFade::opacity).RunTime().Doc("how much of her is drawn, 0 to 1");
}

void HeroFade::Start() {
  camera_ = GetComponent<HeroCamera>();
  body_ = GetComponent<engine::CapsuleCollider>();
  CollectRenderers(Owner(), renderers_);
}

void HeroFade::LateUpdate() {
  if (!camera_ || !camera_->cam) return;
  float wanted = 0;
  if (camera_->camState != CameraState::FirstPerson) {
    const float distance = DistanceToBody(camera_->cam->Position());
    // With the defaults 0.15 and 0.9, a distance of 0.525 gives 0.375 / 0.75 = 0.5. Unless
    // fadeFrom exceeds fadeTo there is no range to blend over, and she switches at fadeTo.
    wanted = fadeFrom > fadeTo ? engine::Mathf::InverseLerp(fadeTo, fadeFrom, distance) : (distance > fadeTo ? 1.0f : 0.0f);
  }
  if (wanted == opacity) return;
  opacity = wanted;
  for (const engine::Ref<engine::Renderer>& renderer : renderers_) {
    if (renderer) renderer->opacity = opacity;
  }
}

// Both ends of the segment are the same point, so it measures from that point; without a capsule,
// the distance is to her origin.
float HeroFade::DistanceToBody(engine::Vector3 point) const {
  if (!body_) return engine::Vector3::Distance(point, GetTransform().Position());
  return engine::SegmentDistance(body_->Geometry(), point, point);
}

}  // namespace game
