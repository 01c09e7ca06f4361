/*
 * Decides which part of an outfit covers each piece of a skeleton, and the colour that part is
 * drawn in. LimbPart and TipPart map a bone to a BodyPart; PartColor takes such a part and looks
 * up its material, falling back to the body's colour when the look or the material is absent.
 */
#include "platform/render/BodyLook.h"

namespace engine {

BodyPart LimbPart(HumanBone bone) {
  switch (bone) {
    case HumanBone::Head: return BodyPart::Skin;
    case HumanBone::Spine:
    case HumanBone::LeftUpperLeg:
    case HumanBone::RightUpperLeg:
    case HumanBone::LeftLowerLeg:
    case HumanBone::RightLowerLeg:
    case HumanBone::LeftFoot:
    case HumanBone::RightFoot: return BodyPart::Bottom;
    default: return BodyPart::Top;  // the chest, the shoulders and the sleeves down to the wrists
  }
}

// A bone can differ between its two pieces: LeftFoot is Bottom as a limb but Shoes as a tip,
// LeftHand is Top and then Skin.
BodyPart TipPart(HumanBone bone) {
  switch (bone) {
    case HumanBone::LeftFoot:
    case HumanBone::RightFoot: return BodyPart::Shoes;
    case HumanBone::Head:
    case HumanBone::LeftHand:
    case HumanBone::RightHand: return BodyPart::Skin;
    default: return LimbPart(bone);
  }
}

const AssetRef<Material>& BodyLook::MaterialOf(BodyPart part) const {
  switch (part) {
    case BodyPart::Skin: return skin;
    case BodyPart::Hair: return hair;
    case BodyPart::Top: return top;
    case BodyPart::Bottom: return bottom;
    case BodyPart::Shoes: return shoes;
  }
  // Reached only by a value outside the enumeration.
  return skin;
}

Color PartColor(const BodyLook* look, BodyPart part, Color body) {
  if (look == nullptr) return body;
  const AssetRef<Material>& material = look->MaterialOf(part);
  return material ? material->color : body;
}

}  // namespace engine
