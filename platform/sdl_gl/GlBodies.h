#pragma once
// The characters' bodies: each animated humanoid skeleton without shapes of its own on
// its bones is drawn as its look's body mesh (BodyMesh), skinned on the CPU each frame
// into stream buffers that hold every body of the frame, so that they all go in one
// draw per pass. Each shape has two cuts, built the first time a character of that shape
// is shown and kept: the full one for characters near the main camera, the coarse one
// for those farther off and for every shadow. A character whose body renderer has an
// opacity under 1 is drawn see-through, and casts no shadow under half. Drawn with the lit or depth program bound
// by the caller, whose per-instance model and normal matrices it sets to the identity:
// the skinned vertices are in world space already. Needs a current GL context.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/Renderer.h"

namespace engine {
class World;
}

namespace engine::desktop {

// The solid bodies of a view, the see-through ones of characters faded out (drawn twice:
// their depth, then their colour over it), and the shadows' casters.
enum class BodyPass { View, Faded, Shadow };

class GlBodies {
 public:
  GlBodies();
  ~GlBodies();
  GlBodies(const GlBodies&) = delete;
  GlBodies& operator=(const GlBodies&) = delete;

  // Skins the world's shown characters for this frame and hands them to the GPU: the
  // full cut for those near `eye`, the main camera, and in the views only those that
  // `seen` (a sphere's centre and radius) says some view takes in.
  void Collect(World& world, Vector3 eye, const std::function<bool(Vector3, float)>& seen);
  // The body renderers whose characters Collect drew as bodies; their own shape is not drawn.
  bool Covers(const Renderer* renderer) const;
  void Draw(BodyPass pass) const;

 private:
  struct Cuts {
    std::unique_ptr<const BodyMesh> full, coarse;
  };
  // The frame's bodies one after another, for the view or the shadow pass.
  struct Stream {
    std::vector<SkinnedVertex> vertices;
    std::vector<float> colors;
    std::vector<std::uint32_t> indices;
    std::uint32_t vao = 0, vertex_buffer = 0, color_buffer = 0, index_buffer = 0;
  };

  const Cuts& MeshesFor(const BodyShape& shape);
  // Poses `mesh` by `bones` into skinned_.
  void Skin(const BodyMesh& mesh, const std::array<Matrix4x4, kHumanBoneCount>& bones);
  // Appends the mesh as last skinned to the stream, painted.
  void Add(Stream& stream, const BodyMesh& mesh, const std::array<Color, kBodyPartCount>& paints, float opacity);
  static void Make(Stream& stream);
  static void Upload(Stream& stream);
  static void Free(Stream& stream);

  std::vector<std::pair<BodyShape, Cuts>> meshes_;
  std::vector<const Renderer*> covered_;
  std::vector<SkinnedVertex> skinned_;
  Stream view_, faded_, shadow_;
};

}  // namespace engine::desktop
