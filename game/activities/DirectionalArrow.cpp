#include "game/activities/DirectionalArrow.h"

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace game {

// The zones belong to the level flow, which the activities do not include: the type is
// found by the name scenes give it, once it is registered.
void DirectionalArrow::Update() {
  if (zone_type_ == nullptr) zone_type_ = engine::TypeRegistry::Find("LevelObjectiveHandler");
  if (zone_type_ == nullptr) return;
  const engine::Component* zone = GetWorld().FindObjectOfType(*zone_type_);
  if (zone == nullptr) return;
  GetTransform().LookAt(zone->GetTransform().Position());
}

}  // namespace game
