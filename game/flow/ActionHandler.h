#pragma once
// A marker designers place on objects; it has no fields and does nothing.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class ActionHandler : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ActionHandler";
  static void Describe(engine::ClassBuilder<ActionHandler>&) {}
};

}  // namespace game
