#pragma once
// The weapon models under the character's skeleton, one in the hand and one stowed on
// the body per weapon. The controller only switches their renderers; any may be empty.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"

namespace game {

struct Weapons {
  static constexpr const char* kTypeName = "Weapons";
  static void Describe(engine::ClassBuilder<Weapons>& c) {
    c.Field("sword_Hand", &Weapons::sword_Hand).Doc("sword held in the hand");
    c.Field("sword_Holster", &Weapons::sword_Holster).Doc("sword stowed; the sword can be selected only with it");
    c.Field("bow_Hand", &Weapons::bow_Hand).Doc("bow held in the hand");
    c.Field("bow_Holster", &Weapons::bow_Holster).Doc("bow stowed; the bow can be selected only with it");
    c.Field("bow_Quiver", &Weapons::bow_Quiver).Doc("quiver, shown with the stowed bow");
    c.Field("rifle_Hand", &Weapons::rifle_Hand).Doc("rifle held in the hands");
    c.Field("rifle_Holster", &Weapons::rifle_Holster).Doc("rifle stowed; the rifle can be selected only with it");
    c.Field("pistol_Hand", &Weapons::pistol_Hand).Doc("pistol held in the hand");
    c.Field("pistol_Holster", &Weapons::pistol_Holster).Doc("pistol stowed; the pistol can be selected only with it");
  }

  engine::Ref<engine::GameObject> sword_Hand;
  engine::Ref<engine::GameObject> sword_Holster;
  engine::Ref<engine::GameObject> bow_Hand;
  engine::Ref<engine::GameObject> bow_Holster;
  engine::Ref<engine::GameObject> bow_Quiver;
  engine::Ref<engine::GameObject> rifle_Hand;
  engine::Ref<engine::GameObject> rifle_Holster;
  engine::Ref<engine::GameObject> pistol_Hand;
  engine::Ref<engine::GameObject> pistol_Holster;
};

}  // namespace game
