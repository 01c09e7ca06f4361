/*
 * Turns box, sphere and capsule components into world-space ColliderGeometry, worked out from the
 * fields and the transform at each call instead of being cached. Setters store a value and call
 * ShapeChanged, which tells the physics world the collider is in; a size or centre that fails its
 * check is logged and the old one stays. GetBounds and Raycast use that same geometry directly,
 * and give an empty answer while the collider is not active and enabled.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// A zero scale would give the simulation a shape without volume; it keeps this much.
constexpr float kMinimumSize = 1e-4f;

// Mirrored objects have negative scales, but extents and radii must not be negative.
Vector3 AbsScale(const Transform& transform) {
  const Vector3 s = transform.LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The common part of every shape: where its centre stands and which way it faces.
ColliderGeometry Placed(const Transform& transform, Vector3 center, ColliderGeometry::Shape shape) {
  // The callers add the sizes that belong to their shape; the other members keep their defaults.
  ColliderGeometry geometry;
  geometry.shape = shape;
  geometry.position = transform.TransformPoint(center);
  geometry.rotation = transform.Rotation();
  return geometry;
}

// Returns void so that a setter can log and leave in one return statement, before it stores
// anything.
void RefuseValue(const Component& component, const std::string& what) {
  Log::Error(std::string(component.Type().name) + " on \"" + component.Owner().Path() + "\": " + what +
             "; the value is refused");
}

}  // namespace

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again does not bother the simulation.
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
  if (!Finite(center)) return RefuseValue(*this, "the centre must be finite");
  center_ = center;
  ShapeChanged();
}

Bounds Collider::GetBounds() const { return IsActiveAndEnabled() ? Geometry().WorldBounds() : Bounds(); }

Rigidbody* Collider::AttachedRigidbody() const {
  // The walk starts at the collider's own object, so a body there wins over one on a parent. A
  // disabled body does not end it: the search goes on upwards.
  for (const GameObject* at = &Owner(); at != nullptr; at = at->Parent()) {
    for (Rigidbody* body : at->GetComponents<Rigidbody>()) {
      if (body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float max_distance) const {
  // Written as a negated comparison so that a NaN distance is turned away along with negative
  // ones.
  if (!IsActiveAndEnabled() || !(max_distance >= 0)) return std::nullopt;
  const ColliderGeometry geometry = Geometry();
  // RaycastShape reports a start inside the shape as a hit at distance 0, so that case has to be
  // sorted out before it is called.
  if (ShapeContains(geometry, ray.origin)) return std::nullopt;
  const std::optional<ShapeHit> hit = RaycastShape(geometry, ray.origin, ray.direction, max_distance);
  if (!hit) return std::nullopt;
  RaycastHit result;
  result.point = ray.GetPoint(hit->distance);
  result.normal = hit->normal;
  result.distance = hit->distance;
  result.collider = Ref<Collider>(const_cast<Collider*>(this));
  return result;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetWorld()).Add(*this); }

void Collider::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

void Collider::ShapeChanged() {
  // Outside the simulation there is nothing to tell: the new value is already stored, and Geometry
  // reads it when next asked.
  if (physics_ != nullptr) physics_->ShapeChanged(*this);
}

// --- Box -----------------------------------------------------------------------------

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  DescribeCollider(c);
  c.Field("size", &BoxCollider::size_).Positive().Doc("metres along the object's own axes");
}

void BoxCollider::SetSize(Vector3 size) {
  // NaN fails the comparisons with 0, but infinity passes them, so Finite is needed as well.
  if (!(size.x > 0 && size.y > 0 && size.z > 0) || !Finite(size)) {
    return RefuseValue(*this, "the size must be finite and above 0 on every side");
  }
  size_ = size;
  ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
  const Transform& transform = GetTransform();
  ColliderGeometry geometry = Placed(transform, Center(), ColliderGeometry::Shape::Box);
  // Each side scales by its own axis, halved and then held at the minimum: size (2, 2, 2) at scale
  // (-3, 1, 0) gives half extents (3, 1, 0.0001).
  geometry.half_extents = Vector3::Max(Vector3::Scale(size_, AbsScale(transform)) * 0.5f, Vector3::One() * kMinimumSize);
  return geometry;
}

// --- Sphere --------------------------------------------------------------------------

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
  DescribeCollider(c);
  c.Field("radius", &SphereCollider::radius_).Positive().Doc("metres, scaled by the object's largest scale");
}

void SphereCollider::SetRadius(float radius) {
  if (!(radius > 0) || !std::isfinite(radius)) return RefuseValue(*this, "the radius must be finite and above 0");
  radius_ = radius;
  ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
  const Transform& transform = GetTransform();
  const Vector3 scale = AbsScale(transform);
  ColliderGeometry geometry = Placed(transform, Center(), ColliderGeometry::Shape::Sphere);
  // The largest scale keeps the shape round when the object is stretched unevenly: radius 0.5 at
  // scale (1, 2, 4) becomes 2.
  geometry.radius = std::max(radius_ * std::max({scale.x, scale.y, scale.z}), kMinimumSize);
  return geometry;
}

// --- Capsule -------------------------------------------------------------------------

EnumDescription DescribeEnum(CapsuleDirection) {
  // The numbers must match the enum's own values, since CapsuleCollider::Geometry uses them as
  // vector indices.
  return {"CapsuleDirection", {{"X", 0}, {"Y", 1}, {"Z", 2}}};
}

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
  DescribeCollider(c);
  c.Field("radius", &CapsuleCollider::radius_).Positive().Doc("metres");
  c.Field("height", &CapsuleCollider::height_).Positive().Doc("metres from end to end, caps included");
  c.Field("direction", &CapsuleCollider::direction_).Doc("the long axis, in the object's own space");
}

void CapsuleCollider::SetRadius(float radius) {
  if (!(radius > 0) || !std::isfinite(radius)) return RefuseValue(*this, "the radius must be finite and above 0");
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!(height > 0) || !std::isfinite(height)) return RefuseValue(*this, "the height must be finite and above 0");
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
  // The two axes across the long one, wrapping past Z: for Y (1) they are 2 and 0. The larger
  // scale wins, so the cross-section stays a circle.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  ColliderGeometry geometry = Placed(transform, Center(), ColliderGeometry::Shape::Capsule);
  geometry.axis = axis;
  geometry.radius = std::max(radius_ * across, kMinimumSize);
  // What is left of half the height once a cap is taken off, so the scaled radius must be known
  // first. Radius 0.5 and height 2 leave 0.5; height 0.8 would leave -0.1, which becomes 0 and
  // makes the capsule a sphere.
  geometry.half_segment = std::max(0.0f, height_ * scale[axis] * 0.5f - geometry.radius);
  return geometry;
}

}  // namespace engine
