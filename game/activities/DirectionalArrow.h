#pragma once
// An arrow that keeps its forward axis on the active task zone, world up kept up. With
// no zone active it stays as it is.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"

namespace game {

class DirectionalArrow : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DirectionalArrow";
  static void Describe(engine::ClassBuilder<DirectionalArrow>&) {}

  void Update() override;

 private:
  const engine::TypeInfo* zone_type_ = nullptr;
};

}  // namespace game
