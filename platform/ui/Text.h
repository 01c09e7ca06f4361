#pragma once
// A line or block of text, placed inside its element's rectangle by its alignment.
// Switching the component off hides the text and stops it taking the pointer.

#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

EnumDescription DescribeEnum(TextAlignment);

class Text : public Graphic {
 public:
  static constexpr const char* kTypeName = "Text";
  static void Describe(ClassBuilder<Text>& c);

  std::string text;
  int fontSize = 14;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;
  std::string font;  // font file under the asset folder; empty: the default font
};

}  // namespace engine
