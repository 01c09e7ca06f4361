#pragma once
// How a character looks: the materials of her skin, hair and clothes, and the shape of
// her body (figure, build, hair style, how far the sleeves and trouser legs reach). On
// the character's root or any object under it, such as the one carrying its body
// renderer. The desktop host builds one skinned body mesh for each shape it meets
// (BodyMesh) and paints it with these materials; a part without a material takes the
// body's colour, so a character without a look is drawn in one colour.

#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/render/Material.h"

namespace engine {

// What each stretch of the body mesh is painted as. The face's pieces take fixed
// colours, or colours made from the skin's and the hair's.
enum class BodyPart { Skin, Hair, Top, Bottom, Shoes, EyeWhite, Iris, Brow, Lips };
inline constexpr int kBodyPartCount = 9;

enum class HairStyle { Bob, Ponytail, Bun, Long, Short, Pigtails };
EnumDescription DescribeEnum(HairStyle);

// Women and men differ in bust, shoulders and hips; children and babies in the size of
// the head and the softness of the limbs. A child's height is her root's scale.
enum class BodyFigure { Woman, Man, Girl, Boy, Baby };
EnumDescription DescribeEnum(BodyFigure);

// A whole look as a value, so that one component can hold several (the three moms).
struct Look {
  static constexpr const char* kTypeName = "Look";
  static void Describe(ClassBuilder<Look>& c) { DescribeFields(c); }

  AssetRef<Material> skin;
  AssetRef<Material> hair;
  AssetRef<Material> top;
  AssetRef<Material> bottom;
  AssetRef<Material> shoes;
  HairStyle hairStyle = HairStyle::Bob;
  BodyFigure figure = BodyFigure::Woman;
  float build = 0.4f;
  float sleeves = 0.3f;
  float trousers = 1;

  const AssetRef<Material>& MaterialOf(BodyPart part) const;

  template <class T>
  static void DescribeFields(ClassBuilder<T>& c) {
    c.Field("skin", &Look::skin).Doc("face, neck, hands and bare arms and legs; none takes the body's colour");
    c.Field("hair", &Look::hair).Doc("the hair, and darker, the brows; none takes the body's colour");
    c.Field("top", &Look::top).Doc("chest, waist and sleeves; none takes the body's colour");
    c.Field("bottom", &Look::bottom).Doc("hips and trouser legs; none takes the body's colour");
    c.Field("shoes", &Look::shoes).Doc("the feet; none takes the body's colour");
    c.Field("hairStyle", &Look::hairStyle).Doc("the cut of the hair");
    c.Field("figure", &Look::figure).Doc("woman, man, girl, boy or baby");
    c.Field("build", &Look::build)
        .Check([](const float& v) { return v >= 0 && v <= 1 ? "" : "must be from 0 (slim) to 1 (full)"; })
        .Doc("from 0, slim, to 1, full");
    c.Field("sleeves", &Look::sleeves)
        .Check([](const float& v) { return v >= 0 && v <= 1 ? "" : "must be from 0 to 1"; })
        .Doc("share of the arm the top covers, from the shoulder: 0 bare, 0.3 short, 1 to the wrist");
    c.Field("trousers", &Look::trousers)
        .Check([](const float& v) { return v >= 0 && v <= 1 ? "" : "must be from 0 to 1"; })
        .Doc("share of the leg the bottom covers, from the hip: 0.25 shorts, 1 to the ankle");
  }
};

class BodyLook : public Component, public Look {
 public:
  static constexpr const char* kTypeName = "BodyLook";
  static void Describe(ClassBuilder<BodyLook>& c) { DescribeFields(c); }
};

// The colour a part is drawn in: its material's under `look`, else `body`; the face's
// pieces from the skin's and hair's colours.
Color PartColor(const Look* look, BodyPart part, Color body);

}  // namespace engine
