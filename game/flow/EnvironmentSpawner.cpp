#include "game/flow/EnvironmentSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace game {

void EnvironmentSpawner::Awake() {
  engine::GameObject* source = Environment.Get();
  if (source == nullptr) return;
  // A copy of its own object or of one above it would hold another spawner, which
  // would copy again without end.
  for (const engine::GameObject* at = &Owner(); at != nullptr; at = at->Parent()) {
    if (at == source) {
      engine::Log::Error("EnvironmentSpawner on " + Owner().Path() + " would copy itself: " + source->Path());
      return;
    }
  }
  engine::GameObject* copy = GetWorld().Instantiate(*source);
  copy->GetTransform().SetPosition(source->GetTransform().Position());
  copy->GetTransform().SetRotation(source->GetTransform().Rotation());
}

}  // namespace game
