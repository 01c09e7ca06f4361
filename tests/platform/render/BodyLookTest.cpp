/*
 * Checks which colour each piece of a character is drawn in. A bone is mapped to a body part, once
 * for the limb leading to it and once for its tip, and PartColor looks that part up in a BodyLook
 * or falls back to the body's colour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/BodyLook.h"

namespace engine::body_look_test {
namespace {

// Builds the material in memory, so these tests need no files.
AssetRef<Material> Paint(const char* name, Color color) {
  auto material = std::make_shared<Material>();
  material->color = color;
  return {name, std::move(material)};
}

// All six colours differ, so a piece given the wrong part, or the fallback, cannot pass by chance.
const Color kBody{0.2f, 0.4f, 0.9f, 1};
const Color kSkin{0.96f, 0.8f, 0.68f, 1};
const Color kHair{0.35f, 0.22f, 0.12f, 1};
const Color kTop{0.9f, 0.5f, 0.6f, 1};
const Color kBottom{0.25f, 0.35f, 0.6f, 1};
const Color kShoes{0.1f, 0.1f, 0.1f, 1};

TEST(BodyLook, EveryPieceOfTheSkeletonWearsItsPart) {
  BodyLook look;
  look.skin = Paint("Skin", kSkin);
  look.hair = Paint("Hair", kHair);
  look.top = Paint("Top", kTop);
  look.bottom = Paint("Bottom", kBottom);
  look.shoes = Paint("Shoes", kShoes);
  using B = HumanBone;
  struct Case {
    HumanBone bone;
    Color limb;  // the piece from the bone's parent to the bone
    Color tip;   // the end piece, for the bones that have no children
  };
  // Limb and tip differ at the ends of arms and legs: the piece leading to a hand wears the top
  // while the hand is skin, and the piece leading to a foot wears the bottom while the foot is a
  // shoe.
  const Case cases[] = {
      {B::Spine, kBottom, kBottom},
      {B::Chest, kTop, kTop},
      {B::Head, kSkin, kSkin},
      {B::LeftUpperArm, kTop, kTop},
      {B::RightLowerArm, kTop, kTop},
      {B::LeftHand, kTop, kSkin},
      {B::RightHand, kTop, kSkin},
      {B::LeftUpperLeg, kBottom, kBottom},
      {B::RightLowerLeg, kBottom, kBottom},
      {B::LeftFoot, kBottom, kShoes},
      {B::RightFoot, kBottom, kShoes},
  };
  for (const Case& c : cases) {
    const char* name = BoneInfo(c.bone).name;
    EXPECT_EQ(PartColor(&look, LimbPart(c.bone), kBody), c.limb) << name;
    EXPECT_EQ(PartColor(&look, TipPart(c.bone), kBody), c.tip) << name;
  }
  EXPECT_EQ(PartColor(&look, BodyPart::Hair, kBody), kHair);
}

TEST(BodyLook, PartsWithoutAMaterialTakeTheBodysColour) {
  BodyLook look;
  look.top = Paint("Top", kTop);
  EXPECT_EQ(PartColor(&look, BodyPart::Top, kBody), kTop);
  for (BodyPart part : {BodyPart::Skin, BodyPart::Hair, BodyPart::Bottom, BodyPart::Shoes}) {
    EXPECT_EQ(PartColor(&look, part, kBody), kBody) << static_cast<int>(part);
  }
  EXPECT_EQ(PartColor(nullptr, BodyPart::Top, kBody), kBody) << "a character without a look keeps one colour";
}

}  // namespace
}  // namespace engine::body_look_test
