#pragma once
// The outfit of a character drawn as its bare skeleton: one material each for the skin
// (head, neck, hands), the hair (a cap over the head), the top (torso and arms), the
// bottom (hips and legs) and the shoes. On the character's root or any object under it,
// such as the one carrying its body renderer; a part without a material takes the
// body's colour, so a character without a look is drawn in one colour as before.

#include "platform/animation/HumanSkeleton.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/render/Material.h"

namespace engine {

enum class BodyPart { Skin, Hair, Top, Bottom, Shoes };

// What covers the limb from a bone's parent to the bone (the head's is the neck)...
BodyPart LimbPart(HumanBone bone);
// ...and the end piece of a bone without children: the head, the hands, the feet.
BodyPart TipPart(HumanBone bone);

class BodyLook : public Component {
 public:
  static constexpr const char* kTypeName = "BodyLook";
  static void Describe(ClassBuilder<BodyLook>& c) {
    c.Field("skin", &BodyLook::skin).Doc("head, neck and hands; none takes the body's colour");
    c.Field("hair", &BodyLook::hair).Doc("the cap over the head; none takes the body's colour");
    c.Field("top", &BodyLook::top).Doc("chest, waist and arms; none takes the body's colour");
    c.Field("bottom", &BodyLook::bottom).Doc("hips and legs; none takes the body's colour");
    c.Field("shoes", &BodyLook::shoes).Doc("the feet; none takes the body's colour");
  }

  AssetRef<Material> skin;
  AssetRef<Material> hair;
  AssetRef<Material> top;
  AssetRef<Material> bottom;
  AssetRef<Material> shoes;

  const AssetRef<Material>& MaterialOf(BodyPart part) const;
};

// The colour a part is drawn in: its material's under `look`, else `body`.
Color PartColor(const BodyLook* look, BodyPart part, Color body);

}  // namespace engine
