#pragma once
// Puts a copy of an environment into the scene, as a root object, as soon as it is loaded.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

class EnvironmentSpawner : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EnvironmentSpawner";
  static void Describe(engine::ClassBuilder<EnvironmentSpawner>& c) {
    c.Field("Environment", &EnvironmentSpawner::Environment).Required().Doc("the object copied");
  }

  engine::Ref<engine::GameObject> Environment;

  void Awake() override;
};

}  // namespace game
