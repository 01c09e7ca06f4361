#pragma once
// The characters' bodies: each animated humanoid skeleton without shapes of its own on
// its bones is drawn as its look's body mesh (BodyMesh), skinned on the CPU each frame
// into one stream buffer that holds every body of the frame, so that they all go in one
// draw. The mesh of each shape is built the first time a character of that shape is
// seen, whether shown or not, and kept. Drawn with the lit or depth program bound by
// the caller, whose per-instance model and normal matrices it sets to the identity:
// the skinned vertices are in world space already. Needs a current GL context.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/BodyMesh.h"
#include "platform/render/Renderer.h"

namespace engine {
class World;
}

namespace engine::desktop {

class GlBodies {
 public:
  GlBodies();
  ~GlBodies();
  GlBodies(const GlBodies&) = delete;
  GlBodies& operator=(const GlBodies&) = delete;

  // Skins the world's shown characters for this frame and hands them to the GPU.
  void Collect(World& world);
  // The body renderers whose characters Collect drew as bodies; their own shape is not drawn.
  bool Covers(const Renderer* renderer) const;
  void Draw() const;

 private:
  const BodyMesh& MeshFor(const BodyShape& shape);

  std::vector<std::pair<BodyShape, std::unique_ptr<const BodyMesh>>> meshes_;
  std::vector<const Renderer*> covered_;
  // The frame's bodies, one after another.
  std::vector<SkinnedVertex> skinned_;
  std::vector<SkinnedVertex> vertices_;
  std::vector<float> colors_;
  std::vector<std::uint32_t> indices_;
  std::uint32_t vao_ = 0, vertex_buffer_ = 0, color_buffer_ = 0, index_buffer_ = 0;
};

}  // namespace engine::desktop
