#pragma once
// Draws a world with OpenGL 3.3 core: each active camera's view of the enabled
// renderers (with their material textures), the characters' skinned bodies (GlBodies)
// and particle bursts; lit by one directional light with soft shadows over the sky's
// and the ground's light, fogged with distance into a sky of the same colours, their
// edges smoothed.
// Then the overlay: the UI (panels, pictures, text, the joystick's ring and knob), the
// house ads, a touch marker while a hidden cursor presses, and the screen fade, gathered
// in drawing order into one vertex buffer and drawn in as few draws as their shaders and
// textures allow.
// Needs a current GL context for its whole life.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Renderer.h"
#include "platform/sdl_gl/GlBodies.h"
#include "platform/sdl_gl/GlText.h"
#include "platform/sdl_gl/GlTextures.h"
#include "platform/sdl_gl/ShadowCascade.h"
#include "platform/sdl_gl/UiBatch.h"

namespace engine {
class Camera;
class Image;
class GameObject;
class World;
}  // namespace engine

namespace engine::desktop {

class GlRenderer {
 public:
  // Pictures and the UI font come from the asset folder. Throws std::runtime_error
  // when a shader or the font cannot be made.
  explicit GlRenderer(const std::filesystem::path& asset_root);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(World& world, int width, int height);

 private:
  struct GpuMesh {
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };
  struct DrawItem {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Matrix4x4 model;
    Matrix4x4 normal_matrix;
    Vector3 centre;  // with `radius`, a sphere around the shape, for culling
    Color color;
    std::uint32_t texture = 0;
    float tile = 0;  // the material's: metres a repeat of its texture covers, 0 for once a face
    bool casts_shadow = true;
    float radius = 0;
    bool coarse = false;  // this view draws the coarse cut of the mesh
    int batch = 0;        // this view's draw of solid shapes it goes in, counted nearest first
    bool waves = false;   // its upward faces ripple (a water surface)
    bool faded = false;   // a solid thing drawn faint: only its nearest surface shows
    bool mirrored = false;  // its model matrix turns the mesh's winding round
  };
  // Each program with its uniforms' locations, looked up once it is linked.
  struct LitProgram {
    std::uint32_t id = 0;
    int view_projection = -1, light_view_projection = -1, shadow_offset = -1, far_from_near = -1, shadow_bias = -1,
        to_light = -1, eye = -1, fog_range = -1, lit = -1, tile = -1, time = -1;
  };
  // The lit program is linked once for each kind of surface: plain, textured once a face
  // or tiled in world metres, each with the water's ripples or without.
  static constexpr std::size_t kLitVariants = 6;
  static constexpr std::size_t LitVariant(bool textured, bool tiled, bool waves) {
    return (textured ? (tiled ? 2 : 1) : 0) + (waves ? 3 : 0);
  }
  struct DepthProgram {
    std::uint32_t id = 0;
    int light_view_projection = -1;
  };
  struct SkyProgram {
    std::uint32_t id = 0;
    int view_x = -1, view_y = -1, view_z = -1;
  };
  struct SmoothProgram {
    std::uint32_t id = 0;
    int texel = -1;
  };
  // The picture the views are drawn in, then smoothed into the window's.
  struct SceneTarget {
    std::uint32_t fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  static constexpr std::size_t kCascades = 2;
  using Cascades = std::array<ShadowCascade, kCascades>;

  void Collect(World& world, const Camera& main, const std::vector<Camera*>& cameras);
  // Fills in what drawing derives from the model matrix.
  static void Finish(DrawItem& item);
  // The light's views of the shadow casters, near and far along the main camera's view;
  // returns where each map lies.
  const Cascades& DrawShadowMaps(const Camera& main, Vector3 to_light);
  void DrawView(World& world, const Camera& camera, const Cascades& cascades, Vector3 to_light);
  void DrawBodies(BodyPass pass);
  // What no surface covers, after the solid shapes.
  void DrawSky(const Camera& camera);
  // Binds the views' picture at the window's size, made or remade as needed; false (and
  // the window's bound) when the driver cannot draw into one.
  bool BindSceneTarget(int width, int height);
  void ReleaseSceneTarget();
  // Draws the views' picture into the window with its edges smoothed.
  void SmoothIntoWindow();
  void DrawParticles(World& world, const Camera& camera);
  // The overlay's parts, each added to `overlay_` in turn.
  void AddUi(World& world, int width, int height);
  void AddAds(int width, int height);
  void AddTouchMarker(int width, int height);
  void AddFade(World& world, int width, int height);
  // A rectangle of the screen (pixels, origin bottom-left): the picture stretched over
  // it when `texture` is not 0 (its central `crop` fraction of each side), else the
  // colour in `shape` (plain, a disc or a ring).
  void AddQuad(const ScreenRect& rect, int width, int height, Color color, std::uint32_t texture = 0,
               UiFill shape = UiFill::Plain, Vector2 crop = {1, 1});
  // An image's picture over its rectangle as its `aspect` and `border` say (`units`:
  // pixels per canvas unit there); `shape` when it has none.
  void AddPicture(const ScreenRect& rect, Vector2 units, int width, int height, Color color, const Image& image,
                  UiFill shape);
  void DrawOverlay();
  // The font file's text, or the default font's when it is empty or cannot be read (logged once).
  GlText& FontFor(const std::string& font_file);
  // The items with the lit program, or the depth program in the shadow pass, which read
  // them as instance attributes. The shadow pass draws no colour and every shape in its
  // coarse cut. `cull` leaves out the far sides of closed shapes (solid ones only: a
  // see-through shape shows its far side).
  void DrawInstanced(std::span<const DrawItem* const> items, bool shadow_pass = false, bool cull = false);
  const GpuMesh& Mesh(PrimitiveMesh mesh, bool coarse) const;
  // The texture a material names, by its name in textures/.
  std::uint32_t MaterialTexture(const std::string& name);

  std::unique_ptr<GlBodies> bodies_;
  std::array<LitProgram, kLitVariants> lit_{};
  DepthProgram depth_;
  SkyProgram sky_;
  std::uint32_t fullscreen_vao_ = 0;  // empty: the sky and the smoothing make their own corners
  SmoothProgram smooth_;
  SceneTarget scene_;
  bool smoothing_ = true;  // false draws the views straight into the window
  std::array<std::uint32_t, kUiShaderCount> overlay_programs_{};  // by UiShader
  std::uint32_t overlay_vao_ = 0, overlay_vbo_ = 0;
  UiBatch overlay_;
  std::uint32_t shadow_fbo_ = 0;
  std::uint32_t shadow_map_ = 0;  // the cascades' maps side by side
  Cascades cascades_{};           // where each map was drawn this frame
  static constexpr std::size_t kMeshKinds = 6;
  std::array<GpuMesh, 2 * kMeshKinds> meshes_{};  // the full cuts, then the coarse ones
  static constexpr int kInstanceFloats = 36;
  std::uint32_t instance_buffer_ = 0;
  std::vector<float> instances_;
  std::vector<DrawItem> items_;
  std::vector<DrawItem> particles_;  // this view's, rebuilt for each
  // The frame's lists, kept so that a frame allocates nothing once the first has run.
  std::vector<const DrawItem*> casters_;
  std::vector<std::array<std::array<float, 4>, 6>> view_planes_;  // each camera's frustum
  std::vector<const DrawItem*> visible_;
  std::vector<const DrawItem*> faded_;  // the faded ones among the see-through, for their depth
  std::vector<const DrawItem*> particle_items_;
  std::vector<const GameObject*> rings_;  // UI elements drawn as the joystick's ring
  std::vector<const GameObject*> discs_;  // and as knobs and handles
  // This view's batches of solid shapes (mesh, coarse cut, texture, tile), nearest first.
  std::vector<std::tuple<PrimitiveMesh, bool, std::uint32_t, float>> batches_;
  GlTextures textures_;
  std::unordered_map<std::string, std::uint32_t> material_textures_;
  std::filesystem::path asset_root_;
  std::optional<GlText> text_;  // the default font
  // Fonts named by Text.font, by path under the asset folder; null for one that failed.
  std::map<std::string, std::unique_ptr<GlText>> fonts_;
};

}  // namespace engine::desktop
