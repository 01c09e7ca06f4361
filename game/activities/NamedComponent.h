#pragma once
// The activities look their helpers up by object name, among the active objects.

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

// The first component of type T on the active object of that name; null without either.
template <class T>
T* NamedComponent(const engine::World& world, std::string_view name) {
  engine::GameObject* object = world.FindByName(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace game
