#pragma once
// A diagnostic component designers drop into a scene to see a button's binding fire.

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/core/TypeOf.h"

namespace game {

class TestingScript : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TestingScript";
  static void Describe(engine::ClassBuilder<TestingScript>& c) {
    c.Field("jumpeBtnDown", &TestingScript::jumpeBtnDown);
    c.Method("onButtonEnable", &TestingScript::onButtonEnable);
  }

  // Offered to diagnostic code; nothing in the game raises it or listens to it.
  static engine::Signal<> buttonPressDone;

  bool jumpeBtnDown = false;

  void onButtonEnable();
};

}  // namespace game
