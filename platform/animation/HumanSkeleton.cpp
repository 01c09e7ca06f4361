/*
 * Holds the fixed rest-pose table of the sixteen humanoid bones and the operations around it:
 * lookup by bone or by name, mirroring and blending of poses, and creation of the bone objects.
 * The table is indexed by the number of the HumanBone, so its rows must keep the enum's order.
 * BuildHumanSkeleton walks it to create the objects, Mirror takes the left and right pairing from
 * it, and BlendPose works on poses alone.
 */
#include "platform/animation/HumanSkeleton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

using B = HumanBone;

// A woman about 1.73 m tall standing on the character's origin, arms hanging; left is -X.
// The ankles sit 0.08 m above the ground.
constexpr std::array<HumanBoneInfo, kHumanBoneCount> kBones = {{
    {"hips", std::nullopt, {0, 0.98f, 0}, {0, 0.1f, 0}, B::Hips},
    {"spine", B::Hips, {0, 0.1f, 0}, {0, 0.2f, 0}, B::Spine},
    {"chest", B::Spine, {0, 0.2f, 0}, {0, 0.25f, 0}, B::Chest},
    {"head", B::Chest, {0, 0.25f, 0}, {0, 0.2f, 0.02f}, B::Head},
    {"leftUpperArm", B::Chest, {-0.18f, 0.2f, 0}, {0, -0.27f, 0}, B::RightUpperArm},
    {"leftLowerArm", B::LeftUpperArm, {0, -0.27f, 0}, {0, -0.25f, 0}, B::RightLowerArm},
    {"leftHand", B::LeftLowerArm, {0, -0.25f, 0}, {0, -0.15f, 0}, B::RightHand},
    {"rightUpperArm", B::Chest, {0.18f, 0.2f, 0}, {0, -0.27f, 0}, B::LeftUpperArm},
    {"rightLowerArm", B::RightUpperArm, {0, -0.27f, 0}, {0, -0.25f, 0}, B::LeftLowerArm},
    {"rightHand", B::RightLowerArm, {0, -0.25f, 0}, {0, -0.15f, 0}, B::LeftHand},
    {"leftUpperLeg", B::Hips, {-0.09f, -0.05f, 0}, {0, -0.43f, 0}, B::RightUpperLeg},
    {"leftLowerLeg", B::LeftUpperLeg, {0, -0.43f, 0}, {0, -0.42f, 0}, B::RightLowerLeg},
    {"leftFoot", B::LeftLowerLeg, {0, -0.42f, 0}, {0, -0.06f, 0.16f}, B::RightFoot},
    {"rightUpperLeg", B::Hips, {0.09f, -0.05f, 0}, {0, -0.43f, 0}, B::LeftUpperLeg},
    {"rightLowerLeg", B::RightUpperLeg, {0, -0.43f, 0}, {0, -0.42f, 0}, B::LeftLowerLeg},
    {"rightFoot", B::RightLowerLeg, {0, -0.42f, 0}, {0, -0.06f, 0.16f}, B::LeftFoot},
}};

}  // namespace

const HumanBoneInfo& BoneInfo(HumanBone bone) { return kBones[static_cast<std::size_t>(bone)]; }

// The match is exact, case included; an unknown name gives an empty optional.
std::optional<HumanBone> FindHumanBone(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (name == kBones[static_cast<std::size_t>(i)].name) return static_cast<HumanBone>(i);
  }
  return std::nullopt;
}

Pose Mirror(const Pose& pose) {
  Pose mirrored;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const Quaternion q = pose.rotations[static_cast<std::size_t>(i)];
    // Reflection in the plane x = 0 keeps a turn about x and reverses those about y and z. A left
    // arm held out by z = -20 degrees becomes a right arm held out by z = 20.
    mirrored[kBones[static_cast<std::size_t>(i)].mirror] = {q.x, -q.y, -q.z, q.w};
  }
  mirrored.hipsOffset = {-pose.hipsOffset.x, pose.hipsOffset.y, pose.hipsOffset.z};
  return mirrored;
}

// Changes `into` in place. `t` is not clamped here.
void BlendPose(Pose& into, const Pose& other, float t) {
  for (std::size_t i = 0; i < into.rotations.size(); ++i) into.rotations[i] = BlendRotation(into.rotations[i], other.rotations[i], t);
  into.hipsOffset = Vector3::LerpUnclamped(into.hipsOffset, other.hipsOffset, t);
}

GameObject& BuildHumanSkeleton(GameObject& character) {
  std::array<GameObject*, kHumanBoneCount> made{};
  World& world = character.GetWorld();
  // The table lists every parent before its children.
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const HumanBoneInfo& info = kBones[static_cast<std::size_t>(i)];
    // The parent's pointer comes from the array filled by earlier rounds, so a row placed above
    // its parent's would find null there.
    GameObject* parent = info.parent ? made[static_cast<std::size_t>(*info.parent)] : &character;
    GameObject* bone = world.CreateObject(info.name, parent);
    bone->GetTransform().SetLocalPosition(info.restPosition);
    made[static_cast<std::size_t>(i)] = bone;
  }
  return *made[0];
}

}  // namespace engine
