// The ragdoll: going limp, `_PhysX`, the handler while limp, and the stand-up. While
// limp the bone bodies are dynamic and solid and the character's own body is
// kinematic; between ragdolls it is the other way round. The character's root follows
// the hips, so the ground probe, the camera and the stand-up start where the body lies.


#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Vector3;

namespace {

// A bone with a body of its own, other than the character, whose object is the root of
// its hierarchy.
engine::Rigidbody* BoneBody(const engine::Ref<engine::Transform>& bone, const engine::Transform& character) {
  if (!bone || bone.Get() == &character) return nullptr;
  return bone->Owner().GetComponent<engine::Rigidbody>();
}

void SetBoneCollider(engine::Rigidbody& body, bool trigger) {
  if (engine::Collider* collider = body.Owner().GetComponent<engine::Collider>()) collider->SetIsTrigger(trigger);
}

// The hips' rigid body, which measures how fast the body still moves.
engine::Rigidbody* HipsBody(const engine::Ref<engine::Transform>& root_bone) {
  return root_bone ? root_bone->Owner().GetComponent<engine::Rigidbody>() : nullptr;
}

}  // namespace

void HeroCtrl::StartRagdoll() {
  if (a) {
    a->SetCullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
    a->SetEnabled(false);
  }
  const Vector3 velocity = rb ? rb->Velocity() : Vector3::Zero();
  const Vector3 forward = hero->Forward();
  const Vector3 right = hero->Right();
  if (rb) rb->SetIsKinematic(true);
  engine::Physics::IgnoreLayerCollision(kRagdollLayer, kRagdollLayer);
  // The limp body keeps her momentum, is thrown along the stick in her own axes and
  // pushed down, so it drops rather than floats.
  const Vector3 thrown = velocity + forward * v * 2.0f + right * h * 2.0f + Vector3(0, -3, 0);
  for (const auto& bone : bones) {
    engine::Rigidbody* body = BoneBody(bone, *hero);
    if (body == nullptr) continue;
    body->SetIsKinematic(false);
    SetBoneCollider(*body, false);
    body->SetDrag(0);
    body->SetVelocity(thrown);
  }
  startRagdoll = false;
  StartRoutine(JustHolster());
  baseState = BaseState::PhysX;
}

void HeroCtrl::_PhysX() {
  if (endRagdoll) EndRagdoll(1);
  // Without the hips there is no body to follow or to wait for: she gets up at once.
  if (!rootBone) {
    if (baseState == BaseState::PhysX) EndRagdoll(1);
    return;
  }

  // Moving the root moves the bones under it: the hips go back where physics left them.
  const Vector3 hips = rootBone->Position();
  hero->SetPosition(Vector3::Lerp(hero->Position(), hips, engine::Time::FixedDeltaTime() * 100.0f));
  rootBone->SetPosition(hips);

  engine::Rigidbody* hips_body = HipsBody(rootBone);
  const float speed = hips_body != nullptr ? hips_body->Velocity().Magnitude() : 0.0f;
  if (speed <= endRagForce && grounded) {
    // Face up when the hips' forward axis points within 100 degrees of her up.
    const Vector3 facing = rootBone->Forward();
    if (Vector3::Angle(facing - hero->Up(), facing) >= 40.0f) {
      MainRotationRagDoll(2);
      EndRagdoll(0);
    } else {
      if (hips_body != nullptr) hips_body->SetVelocity(Vector3::Zero());
      MainRotationRagDoll(-2);
      EndRagdoll(1);
    }
  } else if (doClimb) {
    MainRotationRagDoll(-2);
    EndRagdoll(1);
  }
}

// A turn about the vertical toward a point `f` units along the hips' right axis.
void HeroCtrl::MainRotationRagDoll(float f) {
  if (!rootBone) return;
  const Vector3 hips = rootBone->Position();
  const Vector3 side = rootBone->Right();
  hero->LookAt({hips.x + side.x * f, hero->Position().y, hips.z + side.z * f}, Vector3::Up());
}

void HeroCtrl::EndRagdoll(int s) {
  if (rb) rb->SetIsKinematic(false);
  for (const auto& bone : bones) {
    engine::Rigidbody* body = BoneBody(bone, *hero);
    if (body == nullptr) continue;
    body->SetIsKinematic(true);
    SetBoneCollider(*body, true);
  }
  if (a) {
    a->SetEnabled(true);
    a->SetCullingMode(engine::AnimatorCullingMode::CullUpdateTransforms);
    a->SetBool("StandUp", true);
    a->SetInteger("RandomM", s);
  }
  endRagdoll = false;
  baseState = BaseState::Base;
}

}  // namespace game
