/*
 * Derives world placement from local position, rotation and scale by recursing up the parent
 * chain, and turns world values back into local ones. No world result is stored, so moving a
 * parent needs no update of its children, and each query costs one step per ancestor. The world
 * setters convert into the parent's space, store the local value and then call NoteMoved, so that
 * the world learns of the change. Changes of parent go through the world, and child lookups
 * through the owner object.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A zero scale component maps everything onto a plane; invert it to zero, not infinity.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

// An axis with zero scale gives 0: (4, 6, 5) divided by (2, 3, 0) is (2, 2, 0).
Vector3 DivideByScale(const Vector3& v, const Vector3& scale) {
  return {v.x * SafeInverse(scale.x), v.y * SafeInverse(scale.y), v.z * SafeInverse(scale.z)};
}

}  // namespace

void Transform::Describe(ClassBuilder<Transform>& c) {
  // Far beyond any level, and where a 32-bit float still places to the centimetre and the
  // simulation's bounds and products stay finite.
  c.Field("localPosition", &Transform::local_position_)
      .Within(1e5f)
      .Doc("metres, in the parent's space; at most 1e5 on each axis");
  c.Field("localRotation", &Transform::local_rotation_).Doc("Euler angles in degrees, in the parent's space");
  c.Field("localScale", &Transform::local_scale_).Within(1e4f).Doc("at most 1e4 either way on each axis");
}

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(const Vector3& position) {
  const Transform* parent = Parent();
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0, 0).
  local_position_ = parent ? parent->InverseTransformPoint(position) : position;
  NoteMoved(kMovedPlacement);
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  const Transform* parent = Parent();
  const Quaternion world = Quaternion::Normalize(rotation);
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // again keeps rounding from building up over repeated sets.
  local_rotation_ = parent ? Quaternion::Normalize(Quaternion::Inverse(parent->Rotation()) * world) : world;
  NoteMoved(kMovedPlacement);
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Vector3::Scale(parent->LossyScale(), local_scale_) : local_scale_;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
  // Scale, then rotate, then move; InverseTransformPoint relies on this order. With scale 2, no
  // rotation and position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0).
  const Vector3 in_parent = local_position_ + local_rotation_ * Vector3::Scale(local_scale_, point);
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(in_parent) : in_parent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  const Transform* parent = Parent();
  // The outermost ancestor is undone first, the reverse of the order in which TransformPoint
  // applies them.
  const Vector3 in_parent = parent ? parent->InverseTransformPoint(point) : point;
  return DivideByScale(Quaternion::Inverse(local_rotation_) * (in_parent - local_position_), local_scale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  // Undoes rotation only, so the length is kept; InverseTransformVector also divides by scale.
  return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
  // Position is left out, because a displacement is the same wherever it starts.
  const Vector3 in_parent = local_rotation_ * Vector3::Scale(local_scale_, vector);
  const Transform* parent = Parent();
  return parent ? parent->TransformVector(in_parent) : in_parent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  const Transform* parent = Parent();
  const Vector3 in_parent = parent ? parent->InverseTransformVector(vector) : vector;
  return DivideByScale(Quaternion::Inverse(local_rotation_) * in_parent, local_scale_);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
  const Transform* parent = Parent();
  // Unlike LossyScale, the product keeps the skew from rotated parents with uneven scale.
  return parent ? parent->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& offset, Space space) {
  // A Self offset is turned by the world rotation but not scaled, so its length is in world units.
  SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  const Quaternion turn = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  SetRotation(space == Space::Self ? Rotation() * turn : turn * Rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  SetRotation(space == Space::Self ? Rotation() * turn : turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& world_up) {
  const Vector3 forward = target - Position();
  // A target at this very position gives no direction, so the rotation stays as it was.
  if (forward.SqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(forward, world_up));
}

// Reached only when one of the bits is not yet pending, so repeated moves skip the call into the
// world.
void Transform::NoteMovedSlow(std::uint8_t bits) { GetWorld().NoteTransformMoved(*this, bits); }

void Transform::SetParent(Transform* parent, bool keep_world) {
  GetWorld().SetParent(Owner(), parent ? &parent->Owner() : nullptr, keep_world);
}

int Transform::ChildCount() const { return static_cast<int>(Owner().Children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = Owner().Children();
  // Checked while still signed: -1 cast to size_t would be a huge index. With three children, 0 to
  // 2 are valid.
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view relative_path) const {
  GameObject* found = Owner().FindDescendant(relative_path);
  return found ? &found->GetTransform() : nullptr;
}

}  // namespace engine
