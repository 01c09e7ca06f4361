#pragma once
// Draws a world with OpenGL 3.3 core: each active camera's view of the enabled
// renderers, lit by one directional light over ambient light, then the UI's images
// as coloured quads and its text, a touch marker while a hidden cursor presses,
// then the screen fade.
// Needs a current GL context for its whole life.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/render/Renderer.h"
#include "platform/sdl_gl/GlText.h"

namespace engine {
class World;
}

namespace engine::desktop {

class GlRenderer {
 public:
  // Throws std::runtime_error when a shader or the UI font cannot be made.
  explicit GlRenderer(const std::filesystem::path& font_file);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(World& world, int width, int height);

 private:
  struct GpuMesh {
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };

  void DrawUi(World& world, int width, int height);
  void DrawTouchMarker(int width, int height);
  void DrawFade(World& world);
  // The quad mesh in clip space, untransformed by any camera.
  void DrawQuad(Vector2 centre, Vector2 scale, Color color);

  std::uint32_t lit_program_ = 0;
  std::uint32_t flat_program_ = 0;
  std::array<GpuMesh, 6> meshes_{};
  std::optional<GlText> text_;
};

}  // namespace engine::desktop
