#pragma once
// Colliders: a box, a sphere or a capsule around an object, solid or a trigger. A
// collider without a rigid body on its object or above it is static; with one it
// moves with that body (see Rigidbody.h). Sizes scale with the object's world scale.
// Changes made at run time take effect at the next physics step or query.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  static void Describe(ClassBuilder<Collider>& c) { DescribeCollider(c); }

  bool IsTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger);
  // The shape's centre, in the object's own space.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);  // finite only

  // The world box around the collider; empty (zero size at the origin) while the
  // collider is not in the simulation (disabled, or its object inactive).
  Bounds GetBounds() const;
  // The body it moves with: the nearest enabled one on its object or above, or null.
  Rigidbody* AttachedRigidbody() const;
  // This collider alone; a ray that starts inside it hits nothing.
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance) const;

  // The shape where the object stands now. A bare Collider has none.
  virtual ColliderGeometry Geometry() const { return {}; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void DescribeCollider(ClassBuilder<T>& c);
  // Tells the simulation that the shape changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool is_trigger_ = false;
  Vector3 center_;
  PhysicsWorld* physics_ = nullptr;  // while in the simulation
  ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  static void Describe(ClassBuilder<BoxCollider>& c);

  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);  // every side above 0
  ColliderGeometry Geometry() const override;

 private:
  Vector3 size_ = Vector3::One();
};

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  static void Describe(ClassBuilder<SphereCollider>& c);

  float Radius() const { return radius_; }
  void SetRadius(float radius);  // above 0
  ColliderGeometry Geometry() const override;

 private:
  float radius_ = 0.5f;
};

// The capsule's long axis, in the object's own space.
enum class CapsuleDirection { X, Y, Z };
EnumDescription DescribeEnum(CapsuleDirection);

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  static void Describe(ClassBuilder<CapsuleCollider>& c);

  float Radius() const { return radius_; }
  void SetRadius(float radius);  // above 0
  // From end to end, caps included; below twice the radius the capsule is a sphere.
  float Height() const { return height_; }
  void SetHeight(float height);  // above 0
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);
  ColliderGeometry Geometry() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

template <class T>
void Collider::DescribeCollider(ClassBuilder<T>& c) {
  c.Field("isTrigger", &Collider::is_trigger_).Doc("reports contacts instead of colliding");
  c.Field("center", &Collider::center_)
      .Within(physics_limits::kFarthestOffset)
      .Doc("metres, in the object's own space; at most 1e4 on each axis");
}

}  // namespace engine
