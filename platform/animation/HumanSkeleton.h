#pragma once
// The humanoid skeleton every character of the game shares: sixteen bones, each a child
// object of the character with a transform, found by name. The bones' local rotations
// are the pose; a renderer draws each bone from its position to its children's (or to
// its tip when it has none).

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};

inline constexpr int kHumanBoneCount = 16;

struct HumanBoneInfo {
  const char* name;  // the bone object's name; the head is "head"
  std::optional<HumanBone> parent;  // none for the hips, which hang under the character
  Vector3 restPosition;             // local, metres, with the rest rotation the identity
  Vector3 tip;                      // local end of the bone, for drawing
  HumanBone mirror;                 // the same bone on the other side; itself on the middle line
};

const HumanBoneInfo& BoneInfo(HumanBone bone);
std::optional<HumanBone> FindHumanBone(std::string_view name);
constexpr int Index(HumanBone bone) { return static_cast<int>(bone); }

// One rotation per bone, relative to the bone's rest rotation, and the hips' offset from
// their rest position in the character's axes.
struct Pose {
  std::array<Quaternion, kHumanBoneCount> rotations{};
  Vector3 hipsOffset;

  Quaternion& operator[](HumanBone bone) { return rotations[static_cast<std::size_t>(bone)]; }
  const Quaternion& operator[](HumanBone bone) const { return rotations[static_cast<std::size_t>(bone)]; }
};

// The pose seen in a mirror across the character's middle plane: left and right bones
// trade places and turn the other way.
Pose Mirror(const Pose& pose);

// `t` of the way from a to b along the shorter arc, normalised: the blend of poses, in
// single precision since it runs for every bone of every animator each frame.
inline Quaternion BlendRotation(Quaternion a, Quaternion b, float t) {
  const float keep = 1.0f - t;
  const float take = Quaternion::Dot(a, b) < 0 ? -t : t;
  const Quaternion mixed{a.x * keep + b.x * take, a.y * keep + b.y * take, a.z * keep + b.z * take, a.w * keep + b.w * take};
  const float squared = Quaternion::Dot(mixed, mixed);
  if (!(squared > 1e-24f)) return a;
  const float scale = 1.0f / std::sqrt(squared);
  return {mixed.x * scale, mixed.y * scale, mixed.z * scale, mixed.w * scale};
}

// Blends every bone and the hips offset of `into` `t` of the way to `other`.
void BlendPose(Pose& into, const Pose& other, float t);

// Makes the bone objects under `character` in their rest pose; returns the hips.
GameObject& BuildHumanSkeleton(GameObject& character);

}  // namespace engine
