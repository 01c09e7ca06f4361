#pragma once
// A character's body as one smooth, closed, skinned mesh on the humanoid skeleton, made
// in code from the look's shape: rounded pieces around each bone (a tapered limb, the
// ribs, the pelvis, the skull, the hair) melted into one surface and cut into triangles
// in a pose with the arms and legs held apart (the bind pose), so that no two limbs
// touch. Hems, necklines and hairlines run along the triangles' edges, the vertices
// beside a border moved onto it. Each vertex follows up to four bones, weighted by how near their pieces are,
// and a vertex only blends a bone with its parent and children: a shoulder bends with
// the chest and the arm, a thigh never with the other leg. The face's eyes, brows and
// lips are small pieces of their own on the head bone. Pure, so it is tested headless;
// the desktop host skins it each frame.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/animation/HumanSkeleton.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/BodyLook.h"

namespace engine {

// What of a look changes the mesh; the materials only paint it.
struct BodyShape {
  HairStyle hairStyle = HairStyle::Bob;
  BodyFigure figure = BodyFigure::Woman;
  float build = 0.4f;
  float sleeves = 0.3f;
  float trousers = 1;

  static BodyShape Of(const Look& look);
  friend bool operator==(const BodyShape&, const BodyShape&) = default;
};

inline constexpr int kBodyInfluences = 4;

struct BodyVertex {
  Vector3 position;  // bind pose, in the character's space
  Vector3 normal;
  std::array<std::uint8_t, kBodyInfluences> bones{};  // HumanBone indices
  std::array<float, kBodyInfluences> weights{};       // summing to 1, largest first
  BodyPart part = BodyPart::Skin;
};

struct BodyMesh {
  std::vector<BodyVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  // Each bone's bind pose in the character's space, and its inverse.
  std::array<Matrix4x4, kHumanBoneCount> bind{};
  std::array<Matrix4x4, kHumanBoneCount> inverseBind{};
};

// The edge of the cubes the surface is cut along, metres: fine enough for a nose and a
// thumb, coarse enough that a body (about 6,000 vertices) skins and draws within the
// desktop frame (docs/performance.md).
inline constexpr float kBodyCell = 0.021f;
// About a quarter of the vertices, for shadows and characters far off.
inline constexpr float kBodyCoarseCell = 0.045f;

// The cell for a figure: children and babies, drawn smaller, are cut coarser in the
// skeleton's metres so that they come out about as fine as a mom on the screen.
float BodyCell(BodyFigure figure, float adult_cell);

BodyMesh BuildBodyMesh(const BodyShape& shape, float cell);

// The matrix that takes a bind-pose vertex of `bone` to where the bone now is.
inline Matrix4x4 SkinMatrix(const BodyMesh& mesh, HumanBone bone, const Matrix4x4& bone_to_world) {
  return bone_to_world * mesh.inverseBind[static_cast<std::size_t>(Index(bone))];
}

struct SkinnedVertex {
  Vector3 position;
  Vector3 normal;  // unit
};

// Every vertex moved by its bones' skin matrices (SkinMatrix), into `out`.
void SkinBody(const BodyMesh& mesh, const std::array<Matrix4x4, kHumanBoneCount>& skin, std::vector<SkinnedVertex>& out);

}  // namespace engine
