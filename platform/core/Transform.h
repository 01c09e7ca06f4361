#pragma once
// Placement of an object: local position, rotation and scale under its parent, with
// world values derived on demand. Every object has exactly one, as its first component.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Math.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
 public:
  static constexpr const char* kTypeName = "Transform";
  static void Describe(ClassBuilder<Transform>& c);

  Vector3 LocalPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& position) {
    local_position_ = position;
    NoteMoved(kMovedPlacement);
  }
  Quaternion LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& rotation) {
    local_rotation_ = Quaternion::Normalize(rotation);
    NoteMoved(kMovedPlacement);
  }
  Vector3 LocalEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  Vector3 LocalScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& scale) {
    local_scale_ = scale;
    NoteMoved(kMovedPlacement | kMovedScale);
  }

  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
  // World scale, ignoring the skew a rotated parent with uneven scale would give.
  Vector3 LossyScale() const;

  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  Vector3 TransformVector(const Vector3& vector) const;
  Vector3 InverseTransformVector(const Vector3& vector) const;
  Matrix4x4 LocalToWorldMatrix() const;

  void Translate(const Vector3& offset, Space space = Space::Self);
  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void LookAt(const Vector3& target, const Vector3& world_up = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& world_up = Vector3::Up()) { LookAt(target.Position(), world_up); }

  Transform* Parent() const { return parent_; }
  // Re-parents the owner object; keeps the world placement unless told otherwise.
  void SetParent(Transform* parent, bool keep_world = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // A descendant by relative path ("Arm/Hand"), active or not.
  Transform* Find(std::string_view relative_path) const;

  // For engine services that mirror placements (physics): what changed since the world
  // last handed this transform out as moved (World::DrainMovedTransforms); every bit,
  // always, for an object nothing at or below is mirrored (GameObject::MirroredBelow).
  // The layer is its own object's, not its children's.
  enum MoveBits : std::uint8_t { kMovedPlacement = 1, kMovedParent = 2, kMovedScale = 4, kMovedLayer = 8 };
  std::uint8_t PendingMoves() const { return moves_; }

  // Its object's GameObject::ActiveInHierarchy, kept here too (by the world, with the
  // parent) so that walks over many transforms, as the tween phase is, need not read
  // each object as well.
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }

 private:
  friend class World;
  void NoteMoved(std::uint8_t bits) {
    if ((moves_ & bits) != bits) NoteMovedSlow(bits);
  }
  void NoteMovedSlow(std::uint8_t bits);

  std::uint8_t moves_ = 0;
  bool active_in_hierarchy_ = false;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::One();
  Transform* parent_ = nullptr;  // the parent object's transform
};

}  // namespace engine
