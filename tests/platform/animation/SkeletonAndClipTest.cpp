/*
 * Checks the human skeleton and the animation clips against the tables and functions that describe
 * them. The skeleton tests load a prefab through a scene file and build a second skeleton in code,
 * then walk one bone table over both. The pose and clip tests need no world: they sample clips
 * into Pose values and compare joint rotations as angles in degrees. Mirror() links the two
 * halves, first tested on a hand-made pose and then used to compare a left clip with its right
 * twin.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string_view>

#include "platform/animation/AnimationTestSupport.h"
#include "platform/scene/SceneManager.h"

namespace engine::animation_test {
namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so the first match in
// that order wins. The root's own name is not compared, and null means no descendant has the name.
GameObject* FindBone(GameObject& root, std::string_view name) {
  for (GameObject* child : root.Children()) {
    if (child->Name() == name) return child;
    if (GameObject* deeper = FindBone(*child, name)) return deeper;
  }
  return nullptr;
}

TEST(Skeleton, ThePrefabIsTheSkeletonTheAnimatorBindsTo) {
  RegisterAnimationTypes();
  World world;
  SceneManager::Of(world).SetAssetRoot(MOMSDAY_ASSET_DIR);
  const std::string scene = testing::TempDir() + "humanoid_scene.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the scene is loaded from the same path.
  std::ofstream(scene) << R"({"name": "Show", "objects": [{"prefab": "Humanoid", "name": "Mom"}]})";
  Diagnostics diagnostics;
  ASSERT_TRUE(SceneManager::Of(world).LoadFileNow(scene, diagnostics)) << diagnostics.ToString();
  GameObject* mom = world.FindByName("Mom");
  auto* animator = mom->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->Controller()) << "the prefab plays a controller of its own";

  GameObject* built = world.CreateObject("Built");
  BuildHumanSkeleton(*built);
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const HumanBoneInfo& info = BoneInfo(static_cast<HumanBone>(i));
    SCOPED_TRACE(info.name);
    const std::string parent = info.parent ? BoneInfo(*info.parent).name : "";
    // One table is held against both the prefab and the skeleton built in code, so a change to
    // either alone fails here.
    for (GameObject* root : {mom, built}) {
      GameObject* bone = FindBone(*root, info.name);
      ASSERT_NE(bone, nullptr);
      // A bone without a parent in the table hangs directly under the root object. That case maps
      // to an empty name, because the two roots are called differently ("Mom" and "Built").
      EXPECT_EQ(bone->Parent() == root ? "" : bone->Parent()->Name(), parent);
      EXPECT_EQ(bone->GetTransform().LocalPosition(), info.restPosition);
    }
  }
  world.Step(kFrame);
  EXPECT_EQ(animator->Bone(HumanBone::Head)->Owner().Name(), "head");
  // Both skeletons have a bone named "head", so the name alone would not prove the binding.
  // Comparing addresses shows the animator took the one under its own object.
  EXPECT_EQ(&animator->Bone(HumanBone::Head)->Owner(), mom->FindDescendant("hips/spine/chest/head"));
}

TEST(Skeleton, AMirroredPoseSwapsSidesAndTurnsTheOtherWay) {
  Pose pose;
  pose[HumanBone::LeftUpperArm] = Quaternion::Euler(-30, 10, -60);
  pose[HumanBone::Chest] = Quaternion::Euler(5, 20, 8);
  pose.hipsOffset = {0.1f, -0.2f, 0.3f};
  const Pose mirrored = Mirror(pose);
  // Mirroring across the plane between left and right keeps the x angle and negates y and z: (-30,
  // 10, -60) on the left arm becomes (-30, -10, 60) on the right. The chest has no partner and is
  // turned in place.
  EXPECT_LT(Degrees(mirrored[HumanBone::RightUpperArm], Quaternion::Euler(-30, -10, 60)), 1e-3f);
  EXPECT_LT(Degrees(mirrored[HumanBone::Chest], Quaternion::Euler(5, -20, -8)), 1e-3f);
  // The right arm was left at its default in the source pose, so the left arm receives the
  // identity in exchange.
  EXPECT_EQ(mirrored[HumanBone::LeftUpperArm], Quaternion::Identity());
  EXPECT_EQ(mirrored.hipsOffset, Vector3(-0.1f, -0.2f, 0.3f));
  // An arm raised out to its own side stays out to its own side.
  const Vector3 left_hand = pose[HumanBone::LeftUpperArm] * Vector3::Down();
  const Vector3 right_hand = mirrored[HumanBone::RightUpperArm] * Vector3::Down();
  EXPECT_NEAR(right_hand.x, -left_hand.x, 1e-5f);
  EXPECT_NEAR(right_hand.y, left_hand.y, 1e-5f);
}

TEST(Clip, EveryClipHasANameOfItsOwnALengthAndSeamlessLoops) {
  std::set<std::string> names;
  for (const AnimationClip& clip : AllClips()) {
    SCOPED_TRACE(clip.Name());
    EXPECT_TRUE(names.insert(clip.Name()).second);
    EXPECT_GT(clip.Length(), 0.1f);
    // The address must match: a lookup gives the very clip held in AllClips(), not a copy.
    EXPECT_EQ(FindClip(clip.Name()), &clip);
    Pose start;
    Pose end;
    clip.Sample(0, start);
    // Time is treated as a fraction of the clip. A loop is sampled just short of 1, since its end
    // is meant to run into its start; a clip that plays once is sampled at 1 exactly.
    clip.Sample(clip.Loop() ? 0.9999f : 1, end);
    Pose past_end;
    clip.Sample(1.5f, past_end);
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
      const auto b = static_cast<std::size_t>(bone);
      if (clip.Loop()) {
        EXPECT_LT(Degrees(start.rotations[b], end.rotations[b]), 1.0f) << BoneInfo(static_cast<HumanBone>(bone)).name;
      } else {
        // A clip that does not loop holds its last pose, so 1.5 must give the same rotations as 1.
        EXPECT_EQ(end.rotations[b], past_end.rotations[b]);
      }
    }
  }
  EXPECT_EQ(FindClip("Moonwalk"), nullptr);
}

TEST(Clip, KeysAreEasedAndMirroredClipsMatchTheirOriginals) {
  const AnimationClip clip("Nod", 1, false,
                           {{0, {{HumanBone::Head, {0, 0, 0}}}, {}}, {1, {{HumanBone::Head, {40, 0, 0}}}, {0, -0.2f, 0}}});
  Pose pose;
  clip.Sample(0.25f, pose);
  const float quarter = Degrees(pose[HumanBone::Head], Quaternion::Identity());
  EXPECT_GT(quarter, 0.0f);
  // Without easing, a quarter of the way to 40 degrees would be exactly 10, so anything below that
  // shows the slow start.
  EXPECT_LT(quarter, 10.0f) << "slow out of the first key";
  clip.Sample(0.5f, pose);
  // The easing is symmetric, so the midpoint is still half of each key: 20 of 40 degrees, and -0.1
  // of -0.2 for the hips.
  EXPECT_NEAR(Degrees(pose[HumanBone::Head], Quaternion::Identity()), 20.0f, 0.1f);
  EXPECT_NEAR(pose.hipsOffset.y, -0.1f, 1e-5f);

  Pose left;
  Pose right;
  FindClip("EvadeLeft")->Sample(0.35f, left);
  FindClip("EvadeRight")->Sample(0.35f, right);
  const Pose mirrored = Mirror(left);
  for (std::size_t bone = 0; bone < right.rotations.size(); ++bone) {
    EXPECT_LT(Degrees(right.rotations[bone], mirrored.rotations[bone]), 1e-3f);
  }
}

}  // namespace
}  // namespace engine::animation_test
