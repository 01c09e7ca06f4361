/*
 * Describes the hit record's fields to the type system and leads from its collider to the object,
 * transform or body behind it. Each accessor reads the Ref anew and tests it before use, so a kept
 * record gives null once its collider is destroyed.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace engine {

void RaycastHit::Describe(ClassBuilder<RaycastHit>& c) {
  c.Field("point", &RaycastHit::point).Doc("world point first touched");
  c.Field("normal", &RaycastHit::normal).Doc("surface normal there");
  c.Field("distance", &RaycastHit::distance).Doc("metres travelled");
  c.Field("collider", &RaycastHit::collider);
}

Collider* RaycastHit::GetCollider() const { return collider.Get(); }

GameObject* RaycastHit::Object() const {
  Collider* hit = collider.Get();
  return hit ? &hit->Owner() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
  Collider* hit = collider.Get();
  return hit ? &hit->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
  Collider* hit = collider.Get();
  // Asked of the collider at each call, not recorded when the cast was made.
  return hit ? hit->AttachedRigidbody() : nullptr;
}

}  // namespace engine
