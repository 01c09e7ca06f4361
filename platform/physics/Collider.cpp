/*
 * Turns a collider's settings and its object's transform into a world-space shape, and tells the
 * simulation when the settings change. A setter with a range logs a value outside it and keeps the
 * old one; an accepted value is stored before ShapeChanged is called. Geometry() works from the
 * transform at each call, so GetBounds and Raycast see the object where it stands without waiting
 * for a step. Each shape's Geometry() starts from Placed and adds its own scaled sizes.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// A zero scale would give the simulation a shape without volume; it keeps this much.
constexpr float kMinimumSize = 1e-4f;

// A mirrored object has a negative scale, which would turn sizes negative. With the absolute
// value, a scale of -2 doubles a size just as 2 does.
Vector3 AbsScale(const Transform& transform) {
  const Vector3 s = transform.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Above 0 and at most the largest size; false for a NaN.
bool IsSize(float value) { return value > 0 && value <= physics_limits::kLargestSize; }

// The common part of every shape: where its centre stands and which way it faces.
ColliderGeometry Placed(const Transform& transform, Vector3 center, ColliderGeometry::Shape shape) {
  // The sizes stay at their defaults here; the caller fills in those its shape uses.
  ColliderGeometry geometry;
  geometry.shape = shape;
  geometry.position = transform.TransformPoint(center);
  geometry.rotation = transform.Rotation();
  return geometry;
}

void RefuseValue(const Component& component, const std::string& what) {
  Log::Error(std::string(component.Type().name) + " on \"" + component.Owner().Path() + "\": " + what +
             "; the value is refused");
}

}  // namespace

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again returns early, which spares the simulation a needless change.
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
  const float far = physics_limits::kFarthestOffset;
  // The test is negated so that a NaN, for which each comparison is false, is refused together
  // with values that are too large or infinite.
  if (!(std::fabs(center.x) <= far && std::fabs(center.y) <= far && std::fabs(center.z) <= far)) {
    return RefuseValue(*this, "the centre must lie within 1e4 metres on each axis");
  }
  center_ = center;
  ShapeChanged();
}

Bounds Collider::GetBounds() const { return IsActiveAndEnabled() ? Geometry().WorldBounds() : Bounds(); }

Rigidbody* Collider::AttachedRigidbody() const {
  // The walk starts at the collider's own object and goes up. A disabled body is passed over, so
  // the collider can belong to an enabled one higher up; with several on one object, the first
  // enabled one wins.
  for (const GameObject* at = &Owner(); at != nullptr; at = at->Parent()) {
    for (Rigidbody* body : at->GetComponents<Rigidbody>()) {
      if (body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float max_distance) const {
  // A NaN distance also ends here, while 0 is accepted.
  if (!IsActiveAndEnabled() || !(max_distance >= 0)) return std::nullopt;
  const ColliderGeometry geometry = Geometry();
  // RaycastShape reports a hit at the start for a ray that begins inside, so this test must come
  // first to give no hit. A start exactly on the surface is not inside and goes on to the cast.
  if (ShapeContains(geometry, ray.origin)) return std::nullopt;
  const std::optional<ShapeHit> hit = RaycastShape(geometry, ray.origin, ray.direction, max_distance);
  if (!hit) return std::nullopt;
  RaycastHit result;
  result.point = ray.GetPoint(hit->distance);
  result.normal = hit->normal;
  result.distance = hit->distance;
  // The hit refers to a collider that its receiver may change, though this method is const and
  // changes nothing itself.
  result.collider = Ref<Collider>(const_cast<Collider*>(this));
  return result;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void Collider::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

void Collider::ShapeChanged() {
  // Outside the simulation there is nobody to tell; the stored values are simply used by the next
  // call to Geometry().
  if (physics_ != nullptr) physics_->ShapeChanged(*this);
}

// --- Box -----------------------------------------------------------------------------

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  DescribeCollider(c);
  c.Field("size", &BoxCollider::size_)
      .Positive()
      .Within(physics_limits::kLargestSize)
      .Doc("metres along the object's own axes, at most 1e4");
}

void BoxCollider::SetSize(Vector3 size) {
  // All sides are checked before the size is stored, so one bad side leaves the old size whole.
  if (!IsSize(size.x) || !IsSize(size.y) || !IsSize(size.z)) {
    return RefuseValue(*this, "the size must lie above 0 and at most 1e4 metres on every side");
  }
  size_ = size;
  ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
  const Transform& transform = GetTransform();
  ColliderGeometry geometry = Placed(transform, Center(), ColliderGeometry::Shape::Box);
  // The simulation takes half sizes. A size of (2, 1, 1) under a scale of (3, 1, 0) gives (3, 0.5,
  // 0), and the minimum then lifts the last to 1e-4.
  geometry.half_extents = Vector3::Max(Vector3::Scale(size_, AbsScale(transform)) * 0.5f, Vector3::One() * kMinimumSize);
  return geometry;
}

// --- Sphere --------------------------------------------------------------------------

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
  DescribeCollider(c);
  c.Field("radius", &SphereCollider::radius_)
      .Positive()
      .Within(physics_limits::kLargestSize)
      .Doc("metres, scaled by the object's largest scale; at most 1e4");
}

void SphereCollider::SetRadius(float radius) {
  if (!IsSize(radius)) return RefuseValue(*this, "the radius must lie above 0 and at most 1e4 metres");
  radius_ = radius;
  ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
  const Transform& transform = GetTransform();
  const Vector3 scale = AbsScale(transform);
  ColliderGeometry geometry = Placed(transform, Center(), ColliderGeometry::Shape::Sphere);
  // A sphere cannot stretch along one axis, so the largest scale sets the radius: 0.5 under a
  // scale of (1, 3, 2) becomes 1.5.
  geometry.radius = std::max(radius_ * std::max({scale.x, scale.y, scale.z}), kMinimumSize);
  return geometry;
}

// --- Capsule -------------------------------------------------------------------------

EnumDescription DescribeEnum(CapsuleDirection) {
  // The numbers must equal the enum's own values, because CapsuleCollider::Geometry casts the
  // direction to an axis index.
  return {"CapsuleDirection", {{"X", 0}, {"Y", 1}, {"Z", 2}}};
}

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
  DescribeCollider(c);
  c.Field("radius", &CapsuleCollider::radius_)
      .Positive()
      .Within(physics_limits::kLargestSize)
      .Doc("metres, at most 1e4");
  c.Field("height", &CapsuleCollider::height_)
      .Positive()
      .Within(physics_limits::kLargestSize)
      .Doc("metres from end to end, caps included; at most 1e4");
  c.Field("direction", &CapsuleCollider::direction_).Doc("the long axis, in the object's own space");
}

void CapsuleCollider::SetRadius(float radius) {
  if (!IsSize(radius)) return RefuseValue(*this, "the radius must lie above 0 and at most 1e4 metres");
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!IsSize(height)) return RefuseValue(*this, "the height must lie above 0 and at most 1e4 metres");
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry() const {
  const Transform& transform = GetTransform();
  const Vector3 scale = AbsScale(transform);
  const int axis = static_cast<int>(direction_);
  // The remainder picks the two axes other than the long one: for Y, which is 1, they are 2 and 0.
  // The larger of their scales widens the capsule, since its cross-section stays round.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  ColliderGeometry geometry = Placed(transform, Center(), ColliderGeometry::Shape::Capsule);
  geometry.axis = axis;
  geometry.radius = std::max(radius_ * across, kMinimumSize);
  // This uses the radius already scaled and raised to the minimum, so it must follow that line.
  // Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5; height 0.8 would give -0.1, which
  // becomes 0 and leaves a sphere.
  geometry.half_segment = std::max(0.0f, height_ * scale[axis] * 0.5f - geometry.radius);
  return geometry;
}

}  // namespace engine
