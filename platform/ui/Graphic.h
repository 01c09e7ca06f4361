#pragma once
// What a UI element draws: a colour, and whether it takes the pointer (a graphic that
// does not lets presses through to what lies beneath). Image and Text are graphics.
// The colour drawn is the graphic's own, tinted by the button whose look it shows and
// faded by the canvas groups above it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Color.h"

namespace engine {

class Button;

class Graphic : public Component {
 public:
  static constexpr const char* kTypeName = "Graphic";
  static void Describe(ClassBuilder<Graphic>& c) { DescribeGraphic(c); }

  Color color = Color::White();
  bool raycastTarget = true;

  Color DrawnColor() const;

 protected:
  template <class T>
  static void DescribeGraphic(ClassBuilder<T>& c) {
    c.Field("color", &Graphic::color);
    c.Field("raycastTarget", &Graphic::raycastTarget).Doc("whether the graphic takes the pointer");
  }

 private:
  friend class Button;
  Ref<Button> tinted_by_;
};

}  // namespace engine
