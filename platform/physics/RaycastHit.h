#pragma once
// What a cast hit: where, the surface's normal there, how far the ray or the swept
// shape travelled, and the collider. A hit record may be kept across frames: its
// collider reads as empty once destroyed.

#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  static constexpr const char* kTypeName = "RaycastHit";
  static void Describe(ClassBuilder<RaycastHit>& c);

  Vector3 point;      // world point where the ray or the swept shape first touches the collider
  Vector3 normal;     // the collider's surface normal there, unit length
  float distance = 0;  // metres travelled from the cast's start
  Ref<Collider> collider;

  // Each is null when the collider is gone (or, for the body, when it has none).
  Collider* GetCollider() const;
  GameObject* Object() const;
  Transform* GetTransform() const;
  Rigidbody* GetRigidbody() const;
};

}  // namespace engine
