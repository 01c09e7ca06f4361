#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/animation/AnimationClip.h"
#include "platform/render/BodyMesh.h"

namespace engine::body_mesh_test {
namespace {

using B = HumanBone;

// Coarser than the game's, which keeps the tests quick; the shape is the same.
constexpr float kCell = 0.018f;

const BodyMesh& Mesh(const BodyShape& shape = {}) {
  static std::vector<std::pair<BodyShape, BodyMesh>> built;
  for (const auto& [known, mesh] : built) {
    if (known == shape) return mesh;
  }
  built.emplace_back(shape, BuildBodyMesh(shape, kCell));
  return built.back().second;
}

// Where each bone is with `pose`, for a character standing at `root`.
std::array<Matrix4x4, kHumanBoneCount> BonesAt(const Pose& pose, const Matrix4x4& root = Matrix4x4::Identity()) {
  std::array<Matrix4x4, kHumanBoneCount> world{};
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const auto bone = static_cast<B>(i);
    const HumanBoneInfo& info = BoneInfo(bone);
    const Vector3 at = bone == B::Hips ? info.restPosition + pose.hipsOffset : info.restPosition;
    const Matrix4x4 local = Matrix4x4::TRS(at, pose[bone], Vector3::One());
    world[static_cast<std::size_t>(i)] = (info.parent ? world[static_cast<std::size_t>(Index(*info.parent))] : root) * local;
  }
  return world;
}

std::vector<SkinnedVertex> Skinned(const BodyMesh& mesh, const std::array<Matrix4x4, kHumanBoneCount>& bones) {
  std::array<Matrix4x4, kHumanBoneCount> skin{};
  for (int i = 0; i < kHumanBoneCount; ++i) {
    skin[static_cast<std::size_t>(i)] = SkinMatrix(mesh, static_cast<B>(i), bones[static_cast<std::size_t>(i)]);
  }
  std::vector<SkinnedVertex> out;
  SkinBody(mesh, skin, out);
  return out;
}

Pose PoseOf(std::initializer_list<std::pair<B, Vector3>> turns) {
  Pose pose;
  for (const auto& [bone, euler] : turns) pose[bone] = Quaternion::Euler(euler);
  return pose;
}

B MainBone(const BodyVertex& vertex) { return static_cast<B>(vertex.bones[0]); }

TEST(BodyMesh, IsClosedAndEveryVertexFollowsRelatedBonesWeighingOne) {
  const BodyMesh& mesh = Mesh();
  ASSERT_GT(mesh.vertices.size(), 2000u);
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // A closed surface uses each edge an even number of times, with no seam left open.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const std::uint32_t a = mesh.indices[t + static_cast<std::size_t>(e)];
      const std::uint32_t b = mesh.indices[t + static_cast<std::size_t>((e + 1) % 3)];
      ASSERT_LT(std::max(a, b), mesh.vertices.size());
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  }
  for (const auto& [edge, uses] : edges) ASSERT_EQ(uses % 2, 0) << edge.first << "-" << edge.second;
  // Wound counter-clockwise seen from outside, as the drawing's back-face culling needs;
  // only slivers along the borders between parts may lie edge on.
  std::size_t inward = 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const BodyVertex& a = mesh.vertices[mesh.indices[t]];
    const BodyVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const BodyVertex& c = mesh.vertices[mesh.indices[t + 2]];
    const Vector3 facing = Vector3::Cross(b.position - a.position, c.position - a.position);
    if (Vector3::Dot(facing, a.normal + b.normal + c.normal) <= 0) ++inward;
  }
  EXPECT_LT(inward, mesh.indices.size() / 3 / 200);
  for (const BodyVertex& vertex : mesh.vertices) {
    float total = 0;
    for (int n = 0; n < kBodyInfluences; ++n) {
      const float w = vertex.weights[static_cast<std::size_t>(n)];
      ASSERT_GE(w, 0);
      if (w == 0) continue;
      total += w;
      // A vertex bends with its bone's parent or children, never across to another limb.
      const B main = MainBone(vertex);
      const B other = static_cast<B>(vertex.bones[static_cast<std::size_t>(n)]);
      EXPECT_TRUE(other == main || BoneInfo(main).parent == other || BoneInfo(other).parent == main)
          << BoneInfo(main).name << " with " << BoneInfo(other).name;
    }
    ASSERT_NEAR(total, 1, 1e-4f);
    EXPECT_NEAR(vertex.normal.Magnitude(), 1, 1e-3f);
  }
}

// Bent joints stretch and squeeze the skin around them but never tear it: no edge grows
// or shrinks far beyond its length in the bind pose.
TEST(BodyMesh, BentJointsKeepTheSurfaceWhole) {
  const BodyMesh& mesh = Mesh();
  struct Case {
    const char* what;
    Pose pose;
  };
  const Case cases[] = {
      {"standing at rest", Pose{}},
      {"elbows bent", PoseOf({{B::LeftLowerArm, {-135, 0, 0}}, {B::RightLowerArm, {-100, 0, 0}}})},
      {"knees bent", PoseOf({{B::LeftUpperLeg, {-90, 0, 0}}, {B::LeftLowerLeg, {120, 0, 0}}, {B::RightLowerLeg, {140, 0, 0}}})},
      {"arms overhead", PoseOf({{B::LeftUpperArm, {-170, 0, -15}}, {B::RightUpperArm, {-170, 0, 15}}})},
      {"bent over, head turned", PoseOf({{B::Spine, {40, 0, 0}}, {B::Chest, {20, 0, 10}}, {B::Head, {20, 60, 0}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SkinnedVertex> skinned = Skinned(mesh, BonesAt(c.pose));
    float most = 0, least = 1e9f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      for (int e = 0; e < 3; ++e) {
        const std::uint32_t a = mesh.indices[t + static_cast<std::size_t>(e)];
        const std::uint32_t b = mesh.indices[t + static_cast<std::size_t>((e + 1) % 3)];
        // Borders between parts have short edges of their own; a tear opens any edge far wider.
        const float bind = (mesh.vertices[a].position - mesh.vertices[b].position).Magnitude();
        if (bind < 0.5f * kCell) continue;
        const float now = (skinned[a].position - skinned[b].position).Magnitude();
        most = std::max(most, now / bind);
        least = std::min(least, now / bind);
      }
    }
    EXPECT_LT(most, 4.5f);
    EXPECT_GT(least, 0.1f);
  }
}

TEST(BodyMesh, FollowsItsBonesWhereverTheCharacterStands) {
  const BodyMesh& mesh = Mesh();
  const Pose wave = PoseOf({{B::RightUpperArm, {-30, 0, 120}}, {B::RightLowerArm, {0, 0, 25}}, {B::Head, {0, 0, -5}}});
  const Matrix4x4 root = Matrix4x4::TRS({3, 0.5f, -2}, Quaternion::Euler(0, 90, 0), {0.6f, 0.6f, 0.6f});
  const auto bones = BonesAt(wave, root);
  const std::vector<SkinnedVertex> skinned = Skinned(mesh, bones);
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    const BodyVertex& vertex = mesh.vertices[v];
    const B bone = MainBone(vertex);
    if (vertex.weights[0] < 0.999f) continue;
    // Held by one bone alone, a vertex keeps its place in that bone's axes.
    const Matrix4x4& bind = mesh.bind[static_cast<std::size_t>(Index(bone))];
    const Vector3 expected = bones[static_cast<std::size_t>(Index(bone))].MultiplyPoint3x4(
        bind.Inverse().MultiplyPoint3x4(vertex.position));
    ASSERT_LT((skinned[v].position - expected).Magnitude(), 1e-4f) << BoneInfo(bone).name;
  }
  // The raised right hand is up above the head, the left one still beside the hip.
  auto highest = [&](B bone) {
    float y = -1e9f;
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
      if (MainBone(mesh.vertices[v]) == bone) y = std::max(y, skinned[v].position.y);
    }
    return y;
  };
  EXPECT_GT(highest(B::RightHand), 0.5f + 0.6f * 1.5f);
  EXPECT_LT(highest(B::LeftHand), 0.5f + 0.6f * 1.05f);
}

struct Extent {
  float low = 1e9f, high = -1e9f, back = 1e9f;
};

Extent PartExtent(const BodyMesh& mesh, BodyPart part) {
  Extent extent;
  for (const BodyVertex& vertex : mesh.vertices) {
    if (vertex.part != part) continue;
    extent.low = std::min(extent.low, vertex.position.y);
    extent.high = std::max(extent.high, vertex.position.y);
    extent.back = std::min(extent.back, vertex.position.z);
  }
  return extent;
}

TEST(BodyMesh, HairStylesReachWhereTheirCutsGo) {
  struct Case {
    HairStyle style;
    float lowest_above, lowest_below;  // the hair's lowest point, metres above the ground
    float reaches_back;                // the hair reaches at least this far behind the head bone
  };
  const Case cases[] = {
      {HairStyle::Short, 1.57f, 1.64f, -0.1f},   {HairStyle::Bob, 1.49f, 1.58f, -0.1f},
      {HairStyle::Long, 1.3f, 1.42f, -0.1f},     {HairStyle::Ponytail, 1.42f, 1.5f, -0.16f},
      {HairStyle::Bun, 1.53f, 1.62f, -0.115f},
  };
  for (const Case& c : cases) {
    BodyShape shape;
    shape.hairStyle = c.style;
    const Extent hair = PartExtent(Mesh(shape), BodyPart::Hair);
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_GT(hair.low, c.lowest_above);
    EXPECT_LT(hair.low, c.lowest_below);
    EXPECT_LT(hair.back, c.reaches_back);
  }
}

TEST(BodyMesh, SleevesAndTrouserLegsCoverTheirShareOfTheLimbs) {
  // The highest bare arm and leg, metres above the ground, between the two bounds; none
  // bare when both are kNone. In the bind pose the arm runs 45 degrees out from the
  // shoulder at 1.48 m to the wrist at 1.11 m, the leg from the hip at 0.93 m to the
  // ankle at 0.08 m.
  constexpr float kNone = -1e9f;
  struct Case {
    float sleeves, trousers;
    float arm_above, arm_below, leg_above, leg_below;
  };
  const Case cases[] = {{0, 0.25f, 1.44f, 1.56f, 0.62f, 0.78f},
                        {0.3f, 0.6f, 1.3f, 1.42f, 0.35f, 0.47f},
                        {1, 1, kNone, kNone, kNone, 0.13f}};
  for (const Case& c : cases) {
    BodyShape shape;
    shape.sleeves = c.sleeves;
    shape.trousers = c.trousers;
    const BodyMesh& mesh = Mesh(shape);
    float arm = kNone, leg = kNone;
    for (const BodyVertex& vertex : mesh.vertices) {
      if (vertex.part != BodyPart::Skin) continue;
      const B bone = MainBone(vertex);
      if (bone == B::LeftUpperArm || bone == B::LeftLowerArm) arm = std::max(arm, vertex.position.y);
      if (bone == B::LeftUpperLeg || bone == B::LeftLowerLeg) leg = std::max(leg, vertex.position.y);
    }
    SCOPED_TRACE(c.sleeves);
    EXPECT_GE(arm, c.arm_above);
    EXPECT_LE(arm, c.arm_below);
    EXPECT_GE(leg, c.leg_above);
    EXPECT_LE(leg, c.leg_below);
  }
}

TEST(BodyMesh, TheFaceSitsOnTheFrontOfTheHeadAndChildrenHaveLargerHeads) {
  const BodyMesh& mesh = Mesh();
  for (BodyPart part : {BodyPart::EyeWhite, BodyPart::Iris, BodyPart::Brow, BodyPart::Lips}) {
    Vector3 sum;
    int count = 0;
    for (const BodyVertex& vertex : mesh.vertices) {
      if (vertex.part != part) continue;
      sum += vertex.position;
      ++count;
    }
    ASSERT_GT(count, 0) << static_cast<int>(part);
    const Vector3 centre = sum / static_cast<float>(count);
    EXPECT_NEAR(centre.x, 0, 1e-3f) << "in pairs, or on the middle";
    EXPECT_GT(centre.z, 0.07f) << "in front";
    EXPECT_GT(centre.y, 1.55f);
    EXPECT_LT(centre.y, 1.68f);
  }
  auto head_width = [](const BodyMesh& m) {
    float wide = 0;
    for (const BodyVertex& vertex : m.vertices) {
      if (MainBone(vertex) == B::Head && vertex.position.y > 1.6f) wide = std::max(wide, std::abs(vertex.position.x));
    }
    return wide;
  };
  BodyShape girl;
  girl.figure = BodyFigure::Girl;
  EXPECT_GT(head_width(Mesh(girl)), 1.15f * head_width(mesh));
}

}  // namespace
}  // namespace engine::body_mesh_test
