#pragma once
// Pops in the splashes "booger1" to "booger7" one by one, each after a delay of its own
// between 1 and 3.5 s. Splashes after the first one missing are left as they are.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class SplashRemover : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SplashRemover";
  static void Describe(engine::ClassBuilder<SplashRemover>&) {}

  void Start() override;
};

}  // namespace game
