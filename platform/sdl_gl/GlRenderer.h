#pragma once
// Draws a world with OpenGL 3.3 core: each active camera's view of the enabled
// renderers, lit by one directional light over ambient light, then the screen fade.
// Needs a current GL context for its whole life.

#include <array>
#include <cstdint>

#include "platform/render/Renderer.h"

namespace engine {
class World;
}

namespace engine::desktop {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(World& world, int width, int height);

 private:
  struct GpuMesh {
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };

  void DrawFade(World& world);

  std::uint32_t lit_program_ = 0;
  std::uint32_t flat_program_ = 0;
  std::array<GpuMesh, 6> meshes_{};
};

}  // namespace engine::desktop
