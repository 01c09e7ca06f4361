/*
 * Filters trigger entries down to the player, then moves the one shared burst to the surface and
 * plays it.
 */
#include "game/activities/WaterSplash.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void WaterSplash::OnTriggerEnter(engine::Collider& other) {
  const engine::Rigidbody* body = other.AttachedRigidbody();
  // The tag is read from the rigidbody's object when there is one, so a collider on a child object
  // counts as its body.
  const engine::GameObject& mover = body != nullptr ? body->Owner() : other.Owner();
  if (!splash || !mover.CompareTag("Player")) return;
  const engine::Collider* water = GetComponent<engine::Collider>();
  if (water == nullptr) return;
  engine::Vector3 at = other.GetBounds().center;
  // The top of the water's box stands for the surface; x and z stay at the centre of the entering
  // collider.
  at.y = water->GetBounds().Max().y;
  splash->GetTransform().SetPosition(at);
  splash->Play();
}

}  // namespace game
