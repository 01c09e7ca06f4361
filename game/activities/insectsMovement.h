#pragma once
// A crawling insect: it wanders forever between random points of one rectangle of the
// x-y plane shared by every insect, each leg 5 s long whatever its length, with a quarter
// turn about its own z at the start of every leg after the first.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class insectsMovement : public engine::Component {
 public:
  static constexpr const char* kTypeName = "insectsMovement";
  static void Describe(engine::ClassBuilder<insectsMovement>& c) {
    c.Method("changePositon", &insectsMovement::changePositon);
  }

  // The play field, in world metres; shared, not stored in scenes.
  static float maxHeight;
  static float maxWidth;
  static float minHeight;
  static float minWidth;

  void Start() override;
  // The end of a leg: turn, then the next leg.
  void changePositon();

 private:
  void Leg();
};

}  // namespace game
