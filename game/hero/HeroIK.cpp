// Foot placement and look IK, run from the animator's IK pass: layer 1 plants both feet
// on uneven ground while she stands idle, layer 2 turns her head and upper body toward
// where the camera looks while a weapon is drawn. Layer 1's weight is also the feet's
// IK weight, so the same fade blends the layer and the reach.

#include <cmath>

#include "game/hero/HeroCtrl.h"
#include "platform/math/Mathf.h"
#include "platform/core/FrameClock.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::AvatarIKGoal;
using engine::Vector3;

namespace {

constexpr float kFootSpread = 4.5f;     // the probes sit right / 4.5 to either side
constexpr float kProbeLength = 2.0f;    // from 1 unit above her feet
constexpr float kFlatEnough = 0.05f;    // units between the two hits
constexpr float kFootLift = 0.09f;      // ankle above the ground
constexpr float kFadeOut = 0.2f;        // per pass, on top of the frame time
constexpr float kFadeIn = 0.1f;
constexpr float kLeastWeight = 0.1f;
constexpr float kLookDistance = 22.0f;  // along the camera's view

}  // namespace

void HeroCtrl::FeetPlacementIK() {
  if (!useIdleFeetPlacement) {
    if (a->LayerWeight(1) != 0) a->SetLayerWeight(1, 0);
    return;
  }
  if (!grounded || !st.IsTag("MoveTree")) return;

  // The fade starts from the weight read here, and so does the rest of the pass.
  const float weight = a->LayerWeight(1);
  const float elapsed = engine::Time::DeltaTime();
  if (v != 0 || h != 0) {
    if (weight > 0) a->SetLayerWeight(1, weight - (elapsed + kFadeOut));
  } else if (weight < 1) {
    a->SetLayerWeight(1, weight + (elapsed + kFadeIn));
  }
  if (weight <= kLeastWeight) return;

  const Vector3 above = hero->Position() + hero->Up();
  const Vector3 side = hero->Right() / kFootSpread;
  const auto left = engine::Physics::Raycast(above - side, Vector3::Down(), kProbeLength, groundLayers);
  if (!left) return;
  const auto right = engine::Physics::Raycast(above + side, Vector3::Down(), kProbeLength, groundLayers);
  if (!right) return;
  const float drop = std::fabs(left->distance - right->distance);
  if (drop < kFlatEnough) return;

  a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, weight);
  a->SetIKPositionWeight(AvatarIKGoal::RightFoot, weight);
  // The lower foot reaches down only as far as the lowered body lets it.
  a->SetBodyPosition(a->BodyPosition() - Vector3(0, drop * engine::Mathf::Clamp01(weight), 0));
  a->SetIKPosition(AvatarIKGoal::LeftFoot, left->point + Vector3(0, kFootLift, 0));
  a->SetIKPosition(AvatarIKGoal::RightFoot, right->point + Vector3(0, kFootLift, 0));
}

void HeroCtrl::AimLookIK() {
  if (st.IsTag("Evade_F") || baseState != BaseState::Combat || !cam) return;
  const engine::Transform& view = cam->GetTransform();
  a->SetLookAtPosition(view.Position() + view.Forward() * kLookDistance);
  a->SetLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
}

}  // namespace game
