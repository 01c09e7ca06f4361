/*
 * Names the look's enum values for the engine's type descriptions and settles what colour each
 * painted part of a body is drawn in. PartColor answers the eye parts itself, asks MaterialOf for
 * the others' material, falls back to the body's colour, and tints brows and lips last.
 */
#include "platform/render/BodyLook.h"

namespace engine {

EnumDescription DescribeEnum(HairStyle) {
  return {"HairStyle",
          {{"Bob", static_cast<int>(HairStyle::Bob)},
           {"Ponytail", static_cast<int>(HairStyle::Ponytail)},
           {"Bun", static_cast<int>(HairStyle::Bun)},
           {"Long", static_cast<int>(HairStyle::Long)},
           {"Short", static_cast<int>(HairStyle::Short)},
           {"Pigtails", static_cast<int>(HairStyle::Pigtails)}}};
}

EnumDescription DescribeEnum(BodyFigure) {
  return {"BodyFigure",
          {{"Woman", static_cast<int>(BodyFigure::Woman)},
           {"Man", static_cast<int>(BodyFigure::Man)},
           {"Girl", static_cast<int>(BodyFigure::Girl)},
           {"Boy", static_cast<int>(BodyFigure::Boy)},
           {"Baby", static_cast<int>(BodyFigure::Baby)}}};
}

const AssetRef<Material>& Look::MaterialOf(BodyPart part) const {
  // Brows share the hair's material, and lips fall to the skin's by the default, which gives
  // PartColor the bases it tints.
  switch (part) {
    case BodyPart::Hair:
    case BodyPart::Brow: return hair;
    case BodyPart::Top: return top;
    case BodyPart::Bottom: return bottom;
    case BodyPart::Shoes: return shoes;
    default: return skin;
  }
}

namespace {

// The alpha stays a's; a red of 0.5 mixed 0.35 of the way to 0.1 gives 0.36.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

Color PartColor(const Look* look, BodyPart part, Color body) {
  switch (part) {
    case BodyPart::EyeWhite: return {0.95f, 0.94f, 0.92f, 1};
    case BodyPart::Iris: return {0.16f, 0.1f, 0.07f, 1};
    default: break;
  }
  // A null look and an unset material both end in the body's colour.
  const AssetRef<Material>* material = look != nullptr ? &look->MaterialOf(part) : nullptr;
  const Color base = material != nullptr && *material ? (*material)->color : body;
  // Brows a shade darker than the hair, lips a rose over the skin, both readable from afar.
  if (part == BodyPart::Brow) return Mix(base, {0.1f, 0.07f, 0.05f, 1}, 0.35f);
  if (part == BodyPart::Lips) return Mix(base, {0.72f, 0.28f, 0.32f, 1}, 0.55f);
  return base;
}

}  // namespace engine
