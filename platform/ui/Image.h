#pragma once
// A picture, or a plain panel of its colour when it has none.

#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  static constexpr const char* kTypeName = "Image";
  static void Describe(ClassBuilder<Image>& c) {
    DescribeGraphic(c);
    c.Field("sprite", &Image::sprite).AssetFile().Doc("picture file under the asset folder; empty: a plain panel");
  }

  std::string sprite;
};

}  // namespace engine
