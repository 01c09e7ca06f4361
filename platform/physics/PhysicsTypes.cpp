/*
 * Calls TypeOf for each physics component and for RaycastHit, discarding the results, because the
 * calls are made for the registration they bring.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeOf<Rigidbody>();
  TypeOf<Collider>();
  TypeOf<BoxCollider>();
  TypeOf<SphereCollider>();
  TypeOf<CapsuleCollider>();
  TypeOf<CharacterJoint>();
  TypeOf<RaycastHit>();
}

}  // namespace engine
