#pragma once
// A wanderer that moves forever between random points of its own rectangle of the x-y
// plane, each leg 5 s long whatever its length, without turning.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class RandomMovement : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RandomMovement";
  static void Describe(engine::ClassBuilder<RandomMovement>& c) {
    c.Field("maxHeight", &RandomMovement::maxHeight).Doc("highest world y, metres");
    c.Field("maxWidth", &RandomMovement::maxWidth).Doc("largest world x, metres");
    c.Field("minHeight", &RandomMovement::minHeight).Doc("lowest world y, metres");
    c.Field("minWidth", &RandomMovement::minWidth).Doc("smallest world x, metres");
    c.Method("changePositon", &RandomMovement::changePositon);
  }

  float maxHeight = 0;
  float maxWidth = 0;
  float minHeight = 0;
  float minWidth = 0;

  void Start() override;
  // The end of a leg: the next one.
  void changePositon();
};

}  // namespace game
