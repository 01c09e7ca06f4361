#pragma once
// A picture, or a plain panel of its colour when it has none. A picture is stretched to
// its rectangle, or keeps its proportions: the whole of it inside the rectangle (Fit), or
// the rectangle filled and the picture's overflow cut evenly from both sides (Cover, for
// backgrounds on screens of any shape). A stretched picture with a `border` keeps that
// many of its pixels at each edge as they are (NineSlice.h): its corners stay round.

#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageAspect { Stretch, Fit, Cover };

EnumDescription DescribeEnum(ImageAspect);

class Image : public Graphic {
 public:
  static constexpr const char* kTypeName = "Image";
  static void Describe(ClassBuilder<Image>& c) {
    DescribeGraphic(c);
    c.Field("sprite", &Image::sprite).AssetFile().Doc("picture file under the asset folder; empty: a plain panel");
    c.Field("aspect", &Image::aspect).Doc("how the picture meets its rectangle");
    c.Field("border", &Image::border)
        .NonNegative()
        .Doc("picture pixels at each edge kept unstretched, one canvas unit each; 0: none; stretched only");
  }

  std::string sprite;
  ImageAspect aspect = ImageAspect::Stretch;
  float border = 0;
};

}  // namespace engine
