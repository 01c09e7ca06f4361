/*
 * Works out the colour a graphic is drawn in, and gives scene files the names of the image and
 * text enums and the fields of a text.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

Color Graphic::DrawnColor() const {
  Color drawn = color;
  // With no button, or one switched off, the graphic keeps its own colour.
  if (const Button* button = tinted_by_.Get(); button != nullptr && button->IsActiveAndEnabled()) {
    drawn = drawn * button->LookColor();
  }
  // Groups only fade alpha: 0.8 under two groups of 0.5 is drawn at 0.2.
  drawn.a *= GroupStateOf(Owner()).alpha;
  return drawn;
}

EnumDescription DescribeEnum(ImageAspect) {
  return {"ImageAspect", {{"Stretch", 0}, {"Fit", 1}, {"Cover", 2}}};
}

// The numbers follow the enumerators' order in Text.h, so both must change together.
EnumDescription DescribeEnum(TextAlignment) {
  return {"TextAlignment",
          {{"UpperLeft", 0},
           {"UpperCenter", 1},
           {"UpperRight", 2},
           {"MiddleLeft", 3},
           {"MiddleCenter", 4},
           {"MiddleRight", 5},
           {"LowerLeft", 6},
           {"LowerCenter", 7},
           {"LowerRight", 8}}};
}

void Text::Describe(ClassBuilder<Text>& c) {
  DescribeGraphic(c);
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize).Positive().Doc("canvas units");
  c.Field("alignment", &Text::alignment);
  c.Field("font", &Text::font).AssetFile().Doc("font file under the asset folder; empty: the default font");
}

}  // namespace engine
