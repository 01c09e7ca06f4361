#pragma once
// Fades the player character out as her camera comes up close to her, and in again as it
// moves away, so that the view never shows the inside of her body; in first person, where
// the camera is at her eyes, she is not drawn at all. Sits on her object after HeroCamera,
// so it sees where the camera stands this frame; measures from the surface of her capsule.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/render/Renderer.h"

namespace engine {
class CapsuleCollider;
}

namespace game {

class HeroCamera;

class HeroFade : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HeroFade";
  static void Describe(engine::ClassBuilder<HeroFade>& c);

  float fadeFrom = 0.9f;
  float fadeTo = 0.15f;
  float opacity = 1;

  void Start() override;
  void LateUpdate() override;

 private:
  float DistanceToBody(engine::Vector3 point) const;

  engine::Ref<HeroCamera> camera_;
  engine::Ref<engine::CapsuleCollider> body_;
  std::vector<engine::Ref<engine::Renderer>> renderers_;
};

}  // namespace game
