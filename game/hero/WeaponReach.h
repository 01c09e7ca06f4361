#pragma once
// What a drawn weapon reaches: a kinematic collider that follows the hero and touches
// the level's armed task zones only while her weapon is drawn. It is solid then and a
// trigger otherwise; the change of kind is what ends and begins its contacts, so a zone
// sees her leave when she puts the weapon away and arrive when she draws it inside.
// Its object carries the tag "Player" for the zones and sits on a layer that meets
// nothing but theirs (assets/physics.json); it stays outside her hierarchy, so that
// her ragdoll never frees it.

#include "game/hero/HeroCtrl.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/physics/Collider.h"

namespace game {

class WeaponReach : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WeaponReach";
  static void Describe(engine::ClassBuilder<WeaponReach>& c);

  engine::Ref<HeroCtrl> hero;

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Collider> reach_;
};

}  // namespace game
