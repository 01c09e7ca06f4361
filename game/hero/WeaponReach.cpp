/*
 * Copies the hero's position and rotation onto this object at each physics step and sets the
 * collider that Start looked up to solid or trigger by her state.
 */
#include "game/hero/WeaponReach.h"

namespace game {

void WeaponReach::Describe(engine::ClassBuilder<WeaponReach>& c) {
  c.Requires<engine::Rigidbody>();
  c.Field("hero", &WeaponReach::hero).Required().Doc("the character it follows and whose weapon it stands for");
}

void WeaponReach::Start() {
  reach_ = GetComponent<engine::Collider>();
  // Kinematic, so gravity and contacts do not move it.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void WeaponReach::FixedUpdate() {
  if (!hero || !reach_) return;
  GetTransform().SetPosition(hero->GetTransform().Position());
  GetTransform().SetRotation(hero->GetTransform().Rotation());
  reach_->SetIsTrigger(hero->baseState != BaseState::Combat);
}

}  // namespace game
