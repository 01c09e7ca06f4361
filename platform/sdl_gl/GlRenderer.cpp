/*
 * Draws one frame of a World with OpenGL: shadow maps, then each camera's view, then a flat
 * overlay of interface, adverts, touch marker and fade. Draw runs the whole sequence. Collect must
 * come first, because it fills items_, which the shadow pass and each view then read through
 * pointers; items_ must not grow or shrink while those lists are in use. The passes share one GL
 * state machine, so each puts back the blend, mask and depth settings that the next relies on. The
 * constructor and destructor make GL calls too, so a context must be current for both.
 */
#include "platform/sdl_gl/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <tuple>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ads/Advertising.h"
#include "platform/core/Services.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fade/ScreenFade.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdl_gl/GlBodies.h"
#include "platform/sdl_gl/GlShader.h"
#include "platform/sdl_gl/RendererShaders.h"
#include "platform/sdl_gl/Meshes.h"
#include "platform/sdl_gl/ShadowCascade.h"
#include "platform/sdl_gl/UiLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"

namespace engine::desktop {
namespace {

// Sunlight from above, ahead and to the side, as the house scenes are lit.
const Vector3 kToLight = Vector3(0.4f, 0.8f, -0.45f).Normalized();
// A light blue garden sky over a pale haze at the horizon, which is the fog's colour.
constexpr Color kZenith{0.36f, 0.58f, 0.88f, 1};
constexpr Color kHorizon{0.76f, 0.85f, 0.92f, 1};
// The sun's warm light, the sky's cool light from above and the lawn's and floors'
// bounce from below.
constexpr Color kSun{0.68f, 0.64f, 0.56f, 1};
constexpr Color kSkyLight{0.48f, 0.51f, 0.56f, 1};
constexpr Color kGroundLight{0.36f, 0.34f, 0.3f, 1};
// Metres from the eye: indoors stays clear, the far garden fades into the sky.
constexpr float kFogStart = 25;
constexpr float kFogEnd = 90;
// Two shadow maps: one sharp over the first metres ahead of the main camera, where the
// character and what she stands by are, and one coarser beyond, whose box reaches about
// as far as the fog's start.
constexpr int kShadowMapSize = 1024;
constexpr float kNearShadowEnd = 4;
constexpr float kFarShadowEnd = 16;
// Casters whose radius is below this share of their distance from the eye throw shadows
// too small to see.
constexpr float kShadowCasterBelow = 0.03f;
// Shapes whose radius is below this share of their distance (a few dozen pixels across)
// are drawn in their coarse cut.
constexpr float kCoarseBelow = 0.05f;

// How far each primitive reaches from its centre along its own axes.
Vector3 HalfExtent(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Capsule: return {0.5f, 1, 0.5f};
    case PrimitiveMesh::Plane: return {5, 0, 5};
    case PrimitiveMesh::Quad: return {0.5f, 0.5f, 0};
    // Shapes not named above, such as the box, sphere and cylinder, reach half a unit each way.
    // For a sphere this gives the corner of its box, about 0.87 instead of 0.5, so it is culled a
    // little late but not too early.
    default: return {0.5f, 0.5f, 0.5f};
  }
}

// The radius of a sphere around the shape, centred on its origin.
float BoundingRadius(const Matrix4x4& model, PrimitiveMesh mesh) {
  const Vector3 half = HalfExtent(mesh);
  const float extents[3] = {half.x, half.y, half.z};
  float squared = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // A column of the matrix is where one of the shape's axes ends up, so its length is the scale
    // along that axis. A unit box stretched to twice its width reaches 1, 0.5 and 0.5, which gives
    // a radius of sqrt(1.5), about 1.22. This matches the farthest corner as long as the axes stay
    // at right angles.
    const Vector3 column{model(0, axis), model(1, axis), model(2, axis)};
    const float reach = column.Magnitude() * extents[axis];
    squared += reach * reach;
  }
  return std::sqrt(squared);
}

// The six planes of a view-projection, facing inward, each as a unit normal and a distance.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Matrix4x4& view_projection) {
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each bound is a
  // plane made from the matrix's last row plus or minus row i. The order is therefore low then
  // high side of x, y and z, and DrawShadowMaps relies on index 4 being the low side of z.
  std::array<std::array<float, 4>, 6> planes{};
  for (int i = 0; i < 3; ++i) {
    for (int col = 0; col < 4; ++col) {
      const float w = view_projection(3, col);
      const float v = view_projection(i, col);
      planes[static_cast<std::size_t>(2 * i)][static_cast<std::size_t>(col)] = w + v;
      planes[static_cast<std::size_t>(2 * i + 1)][static_cast<std::size_t>(col)] = w - v;
    }
  }
  for (std::array<float, 4>& plane : planes) {
    // Dividing by the normal's length turns the plane's result into a distance in world units,
    // which InFrustum can compare with a radius. A plane with no normal is left as it is, since
    // dividing by zero would fill it with NaN.
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length > 0) {
      for (float& value : plane) value /= length;
    }
  }
  return planes;
}

// A sphere is dropped only when it lies wholly behind one plane: at distance -2 a radius of 3
// stays and a radius of 1 goes. Near a corner of the frustum a sphere outside may still pass,
// which costs a draw but loses nothing from the picture.
bool InFrustum(const std::array<std::array<float, 4>, 6>& planes, Vector3 centre, float radius) {
  for (const std::array<float, 4>& plane : planes) {
    if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius) return false;
  }
  return true;
}

// The winding that faces out of a closed mesh on the screen, 0 for the open ones, whose
// both sides show. The lathed meshes are wound the other way round from the box, and a
// mirroring model matrix turns either round.
GLenum FrontFace(PrimitiveMesh mesh, bool mirrored) {
  bool clockwise = false;
  switch (mesh) {
    case PrimitiveMesh::Box: clockwise = true; break;
    case PrimitiveMesh::Sphere:
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder: clockwise = false; break;
    case PrimitiveMesh::Plane:
    case PrimitiveMesh::Quad: return 0;
  }
  // The comparison works as an exclusive or: a box faces out clockwise and its mirrored copy
  // counter-clockwise, while a sphere does the reverse.
  return clockwise != mirrored ? GL_CW : GL_CCW;
}

// Evenly spread unit directions, the same for a burst every time it is drawn.
Vector3 BurstDirection(int index, int count) {
  // Each direction turns by the golden angle from the one before and sits in the middle of its own
  // band of equal height, so the points spiral down the sphere without lining up. With a count of
  // 4 the heights are 0.75, 0.25, -0.25 and -0.75. The count must be above zero, as it divides;
  // DrawParticles skips bursts without particles.
  constexpr float kGoldenAngle = 2.39996323f;
  const float y = 1 - 2 * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
  // The clamp keeps rounding from putting a tiny negative number under the root.
  const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
  const float angle = kGoldenAngle * static_cast<float>(index);
  return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

}  // namespace

// The cache is keyed by the bare material name, so the path is put together only the first time a
// name is asked for, not for each renderer in each frame.
std::uint32_t GlRenderer::MaterialTexture(const std::string& name) {
  auto found = material_textures_.find(name);
  if (found == material_textures_.end()) {
    found = material_textures_.emplace(name, textures_.Get("textures/" + name + ".png")).first;
  }
  return found->second;
}

// An empty name means the default font. The reference stays good while other fonts are added,
// because the map holds pointers and not the fonts themselves.
GlText& GlRenderer::FontFor(const std::string& font_file) {
  if (font_file.empty()) return *text_;
  auto found = fonts_.find(font_file);
  if (found == fonts_.end()) {
    std::unique_ptr<GlText> font;
    try {
      font = std::make_unique<GlText>(asset_root_ / font_file);
    } catch (const std::exception& error) {
      Log::Error(std::string(error.what()) + "; drawn in the default font");
    }
    // A font that failed to load is stored as a null pointer. The next request finds that entry
    // and falls back to the default at once, so the file is not tried again and the error is
    // logged once, not every frame.
    found = fonts_.emplace(font_file, std::move(font)).first;
  }
  return found->second ? *found->second : *text_;
}

GlRenderer::GlRenderer(const std::filesystem::path& asset_root)
    : bodies_(std::make_unique<GlBodies>()), textures_(asset_root), asset_root_(asset_root) {
  text_.emplace(asset_root / "fonts" / "DejaVuSans.ttf");
  glGenBuffers(1, &instance_buffer_);
  // Uniform values and locations belong to a single program, so each variant needs its own lookups
  // and its own copy of the fixed values.
  for (std::size_t variant = 0; variant < kLitVariants; ++variant) {
    LitProgram& program = lit_[variant];
    program.id = LinkShaderProgram(kLitVertex, LitFragmentSource(variant).c_str());
    // A name the linked variant doesn't use gives location -1, and GL ignores values set at -1.
    // That is why callers can set the same uniforms on each variant without asking which ones it
    // has.
    auto lit = [&program](const char* name) { return glGetUniformLocation(program.id, name); };
    program.view_projection = lit("view_projection");
    program.light_view_projection = lit("light_view_projection");
    program.shadow_offset = lit("shadow_offset");
    program.far_from_near = lit("far_from_near");
    program.shadow_bias = lit("shadow_bias");
    program.to_light = lit("to_light");
    program.eye = lit("eye");
    program.fog_range = lit("fog_range");
    program.lit = lit("lit");
    program.tile = lit("tile");
    program.time = lit("time");
    // Pictures are bound to texture unit 0, the shadow map to unit 1.
    glUseProgram(program.id);
    glUniform1i(lit("picture"), 0);
    glUniform1i(lit("shadow_map"), 1);
    // The light and the sky stay the same for the run.
    glUniform3f(lit("sun"), kSun.r, kSun.g, kSun.b);
    glUniform3f(lit("sky_light"), kSkyLight.r, kSkyLight.g, kSkyLight.b);
    glUniform3f(lit("ground_light"), kGroundLight.r, kGroundLight.g, kGroundLight.b);
    glUniform3f(lit("fog_color"), kHorizon.r, kHorizon.g, kHorizon.b);
    glUniform1f(lit("shadow_texel"), 1.0f / kShadowMapSize);
  }
  sky_.id = LinkShaderProgram(kSkyVertex, kSkyFragment);
  sky_.view_x = glGetUniformLocation(sky_.id, "view_x");
  sky_.view_y = glGetUniformLocation(sky_.id, "view_y");
  sky_.view_z = glGetUniformLocation(sky_.id, "view_z");
  glUseProgram(sky_.id);
  glUniform3f(glGetUniformLocation(sky_.id, "zenith"), kZenith.r, kZenith.g, kZenith.b);
  glUniform3f(glGetUniformLocation(sky_.id, "horizon"), kHorizon.r, kHorizon.g, kHorizon.b);
  // This vertex array has no buffers or attributes. Some GL profiles refuse to draw without one
  // bound, so the sky and the smoothing pass bind it and draw three vertices, which their shaders
  // have to place without any vertex input.
  glGenVertexArrays(1, &fullscreen_vao_);
  smooth_.id = LinkShaderProgram(kSmoothVertex, kSmoothFragment);
  smooth_.texel = glGetUniformLocation(smooth_.id, "texel");
  glUseProgram(smooth_.id);
  glUniform1i(glGetUniformLocation(smooth_.id, "scene"), 0);
  depth_.id = LinkShaderProgram(kDepthVertex, kDepthFragment);
  depth_.light_view_projection = glGetUniformLocation(depth_.id, "light_view_projection");
  for (std::size_t i = 0; i < kUiShaderCount; ++i) {
    overlay_programs_[i] = LinkShaderProgram(kOverlayVertex, kOverlayFragments[i]);
  }
  const GLuint textured = overlay_programs_[static_cast<std::size_t>(UiShader::Textured)];
  glUseProgram(textured);
  glUniform1i(glGetUniformLocation(textured, "picture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &overlay_vao_);
  // The vertex array records each attribute's layout together with the buffer bound when the
  // pointer is set, so the buffer has to be bound before the pointers are described. DrawOverlay
  // then needs only to bind the array again.
  glBindVertexArray(overlay_vao_);
  glGenBuffers(1, &overlay_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo_);
  constexpr GLsizei kOverlayStride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kOverlayStride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kOverlayStride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kOverlayStride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 1, GL_INT, kOverlayStride, reinterpret_cast<const void*>(offsetof(UiVertex, fill)));
  // The first kMeshKinds entries hold the full meshes and the rest the coarse ones in the same
  // order. Mesh finds a coarse cut by adding kMeshKinds to the shape's number, so this loop and
  // that method have to change together.
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const MeshData data =
        BuildMesh(static_cast<PrimitiveMesh>(i % kMeshKinds), i < kMeshKinds ? MeshDetail::Full : MeshDetail::Coarse);
    GpuMesh& mesh = meshes_[i];
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.ibo);
    // The index buffer's binding is kept in the vertex array, so it must be bound while this
    // mesh's array is. Drawing then finds the indices by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = MeshData::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    mesh.index_count = static_cast<int>(data.indices.size());
    // Each instance: the model matrix, the normal matrix, the colour.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
    // Attributes hold at most four floats, so each matrix takes four locations and the colour one:
    // nine in all, from 2 to 10. The colour is column 8, which starts at byte 8 * 4 * 4 = 128.
    // DrawInstanced has to append its floats in exactly this order.
    for (GLuint column = 0; column < 9; ++column) {
      const GLuint location = 2 + column;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(column * 4 * sizeof(float))));
      // A divisor of 1 moves these attributes on once per instance instead of once per vertex, so
      // a whole shape shares one matrix and colour.
      glVertexAttribDivisor(location, 1);
    }
  }
  glBindVertexArray(0);

  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  // Both maps lie side by side in one texture, 2048 by 1024, so the lit shaders need only one
  // texture unit for shadows. DrawShadowMaps gives map k the square that starts at k *
  // kShadowMapSize.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize * kCascades, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns whether the given depth passes against the stored
  // one instead of the depth itself. Together with the linear filter this lets the driver blend
  // neighbouring results, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  // The framebuffer has depth and no colour, and some GL versions call it incomplete unless its
  // colour buffers are switched off. The setting stays with this framebuffer, so it is made once.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum shadow_status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Nothing draws without the shadow map, so this ends the start-up, whereas an incomplete scene
  // target only turns smoothing off. The window's framebuffer is bound again before the throw.
  if (shadow_status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the driver cannot draw the shadow map (framebuffer status " +
                             std::to_string(shadow_status) + ")");
  }
}

// Returns true with the off-screen target bound, or false with the window bound, so the caller can
// draw either way. Only a true result may be followed by SmoothIntoWindow, which reads the
// target's size and colour texture.
bool GlRenderer::BindSceneTarget(int width, int height) {
  // A minimised window has no pixels to draw into; that says nothing of the driver.
  if (!smoothing_ || width <= 0 || height <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  // The target is kept from frame to frame and rebuilt only when the window's size changes, or
  // when there is none yet.
  if (scene_.fbo == 0 || scene_.width != width || scene_.height != height) {
    ReleaseSceneTarget();
    glGenFramebuffers(1, &scene_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glGenTextures(1, &scene_.color);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.color, 0);
    glGenRenderbuffers(1, &scene_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
    scene_.width = width;
    scene_.height = height;
    if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("the driver cannot draw the views off screen (framebuffer status " + std::to_string(status) +
                 "); their edges are not smoothed");
      ReleaseSceneTarget();
      // Switching smoothing off for good keeps a driver that refuses the target from being asked,
      // and the error from being logged, again on each frame.
      smoothing_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  // Needed even when the target was just reused, since the shadow pass leaves its own framebuffer
  // bound.
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  return true;
}

// The window has to be bound before the scene's colour texture is read, because reading a texture
// that is also being drawn into is undefined. The depth test is off as well: in a smoothed frame
// Draw cleared the off-screen depth, not the window's.
void GlRenderer::SmoothIntoWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, scene_.width, scene_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(smooth_.id);
  glUniform2f(smooth_.texel, 1.0f / static_cast<float>(scene_.width), 1.0f / static_cast<float>(scene_.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glBindVertexArray(fullscreen_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// GL ignores the name 0 in these deletes, so this may run before a target exists or twice in a
// row. The reset puts fbo back to 0, which is how BindSceneTarget knows it has to build a new one.
void GlRenderer::ReleaseSceneTarget() {
  glDeleteFramebuffers(1, &scene_.fbo);
  glDeleteTextures(1, &scene_.color);
  glDeleteRenderbuffers(1, &scene_.depth);
  scene_ = {};
}

GlRenderer::~GlRenderer() {
  for (GpuMesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteBuffers(1, &overlay_vbo_);
  glDeleteVertexArrays(1, &overlay_vao_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &shadow_map_);
  ReleaseSceneTarget();
  glDeleteVertexArrays(1, &fullscreen_vao_);
  for (const LitProgram& program : lit_) glDeleteProgram(program.id);
  glDeleteProgram(depth_.id);
  glDeleteProgram(sky_.id);
  glDeleteProgram(smooth_.id);
  for (const std::uint32_t program : overlay_programs_) glDeleteProgram(program);
}

const GlRenderer::GpuMesh& GlRenderer::Mesh(PrimitiveMesh mesh, bool coarse) const {
  return meshes_[static_cast<std::size_t>(mesh) + (coarse ? kMeshKinds : 0)];
}

// Only neighbours are joined, so the callers sort first: items of kinds A A B A take three draws,
// sorted ones two. The order is kept because see-through shapes depend on it. In the shadow pass
// the caller must have bound the depth program; otherwise each run picks its own lit variant.
void GlRenderer::DrawInstanced(std::span<const DrawItem* const> items, bool shadow_pass, bool cull) {
  // Runs of the same mesh (and texture) go in one draw, in the order given.
  auto same_run = [shadow_pass](const DrawItem& a, const DrawItem& b) {
    // Whatever is set once per draw has to match across a run. The winding is such a setting, so
    // mirrored shapes split off even in the shadow pass. Colour travels with each instance and
    // needn't match.
    return a.mesh == b.mesh && a.mirrored == b.mirrored &&
           (shadow_pass || (a.coarse == b.coarse && a.texture == b.texture && a.tile == b.tile && a.waves == b.waves));
  };
  for (std::size_t start = 0; start < items.size();) {
    const DrawItem& first = *items[start];
    std::size_t end = start;
    instances_.clear();
    while (end < items.size() && same_run(first, *items[end])) {
      const DrawItem& item = *items[end++];
      instances_.insert(instances_.end(), std::begin(item.model.m), std::end(item.model.m));
      instances_.insert(instances_.end(), std::begin(item.normal_matrix.m), std::end(item.normal_matrix.m));
      instances_.insert(instances_.end(), {item.color.r, item.color.g, item.color.b, item.color.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // Giving the buffer new storage for each run lets the driver keep the old contents for draws
    // still waiting on them, instead of making the program wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
    if (!shadow_pass) {
      const LitProgram& program = lit_[LitVariant(first.texture != 0, first.tile > 0, first.waves)];
      glUseProgram(program.id);
      glUniform1f(program.tile, first.tile);
      // This binds to the active texture unit, which must be unit 0. With unit 1 active it would
      // push out the shadow map.
      glBindTexture(GL_TEXTURE_2D, first.texture);
    }
    // The shadow pass takes the coarse mesh whatever the item says, which is why same_run doesn't
    // compare coarseness there.
    const GpuMesh& gpu = Mesh(first.mesh, shadow_pass || first.coarse);
    // The far side of a closed shape is hidden by its near side in the view and in the
    // light's view alike; software drivers would still set up and test its triangles.
    const GLenum front = FrontFace(first.mesh, first.mirrored);
    if (cull && front != 0) {
      glEnable(GL_CULL_FACE);
      glFrontFace(front);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(gpu.vao);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
    start = end;
  }
  // Leaves culling off and the winding at GL's default, so that bodies, sky and the fullscreen
  // passes don't inherit the last run's setting.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void GlRenderer::Draw(World& world, int width, int height) {
  std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
  // Switched-off cameras are dropped here, so an empty list below means there is no view: the
  // frame is then the horizon colour with the overlay on top.
  std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
  // The shadow maps come first, so that software drivers finish each picture once.
  const Cascades* cascades = nullptr;
  if (!cameras.empty()) {
    const Camera* main = Camera::Main();
    // The shadow maps are fitted to one camera and shared by all the views. If the main camera is
    // missing or switched off, the first active one takes its place.
    if (main == nullptr || !main->IsActiveAndEnabled()) main = cameras.front();
    Collect(world, *main, cameras);
    cascades = &DrawShadowMaps(*main, kToLight);
  }
  // Without a view there is nothing to smooth.
  const bool smoothed = cascades != nullptr && BindSceneTarget(width, height);
  // With no camera BindSceneTarget is not called at all, so the window has to be bound here.
  if (!smoothed) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera* camera : cameras) {
    const ViewportRect rect = camera->Rect();
    // The camera's rectangle is given in shares of the window: x = 0.5 in a window 1280 wide
    // starts at pixel 640. Fractions are cut off, and a view that comes out without any width or
    // height is skipped.
    const auto vx = static_cast<GLint>(rect.x * static_cast<float>(width));
    const auto vy = static_cast<GLint>(rect.y * static_cast<float>(height));
    const auto vw = static_cast<GLsizei>(rect.width * static_cast<float>(width));
    const auto vh = static_cast<GLsizei>(rect.height * static_cast<float>(height));
    if (vw <= 0 || vh <= 0) continue;
    glViewport(vx, vy, vw, vh);
    // Clearing ignores the viewport and heeds the scissor box, so the box limits it to this
    // camera's rectangle. Only depth is cleared: a later camera draws over an earlier one's
    // picture without being hidden by its shapes.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    DrawView(world, *camera, *cascades, kToLight);
  }
  // The overlay goes on the smoothed picture: its shapes smooth their own edges.
  if (smoothed) SmoothIntoWindow();
  glViewport(0, 0, width, height);
  // The overlay is gathered afresh each frame. It is drawn without a depth test, so what is drawn
  // later covers what came before; the calls therefore go from the interface through adverts and
  // marker to the fade, which is to darken all of them.
  overlay_.Clear();
  AddUi(world, width, height);
  AddAds(width, height);
  AddTouchMarker(width, height);
  AddFade(world, width, height);
  DrawOverlay();
  glBindVertexArray(0);
}

void GlRenderer::Collect(World& world, const Camera& main, const std::vector<Camera*>& cameras) {
  items_.clear();
  view_planes_.clear();
  // The planes of all the cameras are kept so that a body counts as seen when any one of them sees
  // it.
  for (const Camera* camera : cameras) view_planes_.push_back(FrustumPlanes(camera->ProjectionMatrix() * camera->WorldToCameraMatrix()));
  bodies_->Collect(world, main.GetTransform().Position(), [this](Vector3 centre, float radius) {
    return std::any_of(view_planes_.begin(), view_planes_.end(),
                       [&](const auto& planes) { return InFrustum(planes, centre, radius); });
  });
  for (const Renderer* renderer : world.FindObjectsOfType<Renderer>()) {
    // Bodies draw the renderers they cover themselves, so those are left out here or they would
    // appear twice. Covers is asked after bodies_->Collect, and that order has to stay. Renderers
    // outside the views are still kept, as their shadows may fall into one.
    if (!renderer->IsActiveAndEnabled() || bodies_->Covers(renderer)) continue;
    DrawItem item;
    item.mesh = renderer->mesh;
    item.model = renderer->GetTransform().LocalToWorldMatrix();
    item.color = renderer->DrawColor();
    if (renderer->material && !renderer->material->texture.empty()) {
      item.texture = MaterialTexture(renderer->material->texture);
      item.tile = renderer->material->tile;
    }
    // Waves need a see-through colour. DrawView leaves them out when it batches solid shapes,
    // which holds only because of this condition.
    item.waves = renderer->material && renderer->material->waves && item.color.a < 1;
    // Faded comes from the renderer's opacity, not from a see-through colour such as glass would
    // have. DrawView gives only faded shapes a depth pass of their own.
    item.faded = renderer->opacity < 1;
    item.casts_shadow = !renderer->material || renderer->material->castsShadow;
    Finish(item);
    items_.push_back(item);
  }
}

// Needs the item's model and mesh to be set already, as everything here is worked out from them.
void GlRenderer::Finish(DrawItem& item) {
  // Under uneven scaling normals must shrink where the shape grows to stay at right angles to its
  // surface. With a scale of 2 along x, the inverse transpose scales the normal's x by 0.5.
  item.normal_matrix = item.model.Inverse().Transpose();
  // A negative determinant means the matrix turns the shape inside out, as a scale of (-1, 1, 1)
  // does, which reverses the winding of its triangles on the screen.
  item.mirrored = item.model.Determinant() < 0;
  item.centre = {item.model(0, 3), item.model(1, 3), item.model(2, 3)};
  item.radius = BoundingRadius(item.model, item.mesh);
}

// Fills both maps from items_ and returns the member that holds their fits, which stays valid
// until the next call. The shadow framebuffer is still bound afterwards, so the caller has to bind
// its own target before drawing.
const GlRenderer::Cascades& GlRenderer::DrawShadowMaps(const Camera& main, Vector3 to_light) {
  const Vector3 eye = main.GetTransform().Position();
  const std::array<float, kCascades + 1> ends = {main.NearClipPlane(), kNearShadowEnd, kFarShadowEnd};
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Slopes push their depth away from the light, against acne on surfaces it grazes.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  // Casters between the sun and a map's box stay in it, at its nearest depth.
  glEnable(GL_DEPTH_CLAMP);
  glUseProgram(depth_.id);
  for (std::size_t k = 0; k < kCascades; ++k) {
    // A camera whose near plane lies past the near map's end still gets a slice.
    const float near = std::min(ends[k], ends[k + 1] * 0.5f);
    // With a near plane at 0.1 the slices run from 0.1 to 4 and from 4 to 16. With one at 10 the
    // first would be turned inside out, so it becomes 2 to 4 instead, half of its end.
    cascades_[k] = FitShadowCascade(main, near, ends[k + 1], to_light, kShadowMapSize);
    const ShadowCascade& cascade = cascades_[k];
    const auto left = static_cast<GLint>(k) * kShadowMapSize;
    glViewport(left, 0, kShadowMapSize, kShadowMapSize);
    // The two maps share a texture, so without the scissor box clearing the second would wipe the
    // first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glUniformMatrix4fv(depth_.light_view_projection, 1, GL_FALSE, cascade.light_view_projection.m);
    // Index 4 is then replaced by a plane with no normal and a distance of 1. It gives 1 for any
    // centre, which is never below a negative radius, so that side lets everything through.
    std::array<std::array<float, 4>, 6> planes = FrustumPlanes(cascade.light_view_projection);
    // The plane towards the sun culls nothing: what lies beyond it still shades the box.
    planes[4] = {0, 0, 0, 1};
    casters_.clear();
    for (const DrawItem& item : items_) {
      // Shapes less than half opaque throw no shadow. Size is judged from the main camera's eye: a
      // radius of 0.3 counts at 9 metres, where the limit is 0.27, but not at 12, where it is
      // 0.36.
      if (item.casts_shadow && item.color.a >= 0.5f && InFrustum(planes, item.centre, item.radius) &&
          item.radius >= (item.centre - eye).Magnitude() * kShadowCasterBelow) {
        casters_.push_back(&item);
      }
    }
    // Brings equal meshes together so that DrawInstanced can join them; order by distance doesn't
    // matter for depth alone.
    std::stable_sort(casters_.begin(), casters_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
    DrawInstanced(casters_, true, true);
    // The depth program and this map's matrix are still in place, because DrawInstanced changes no
    // program in the shadow pass. The bodies draw with them.
    bodies_->Draw(BodyPass::Shadow);
  }
  // Both settings are for the maps only. Left on, they would shift the depths in the views and
  // keep shapes nearer than the camera's near plane from being clipped.
  glDisable(GL_DEPTH_CLAMP);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return cascades_;
}

void GlRenderer::DrawView(World& world, const Camera& camera, const Cascades& cascades, Vector3 to_light) {
  const Vector3 eye = camera.GetTransform().Position();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  const Matrix4x4 view_projection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  const std::array<std::array<float, 4>, 6> planes = FrustumPlanes(view_projection);
  const ShadowCascade& near = cascades[0];
  const ShadowCascade& far = cascades[1];
  // In the maps' coordinates (0 to 1 across): the far point is the near one scaled by
  // the ratio of their sizes about the centres' offset.
  const Vector3 shift = far.light_view_projection.MultiplyPoint3x4(near.centre) * 0.5f;
  const float scale = near.radius / far.radius;
  // DrawInstanced switches between variants as its runs need, so each one must have this view's
  // values before the first draw.
  for (const LitProgram& program : lit_) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.view_projection, 1, GL_FALSE, view_projection.m);
    glUniformMatrix4fv(program.light_view_projection, 1, GL_FALSE, near.light_view_projection.m);
    glUniform1f(program.shadow_offset, near.texel);
    // The shader gets a place in the far map as near * scale + offset, without a second matrix.
    // The 0.5 terms keep the scaling about the map's middle: with a scale of 0.25 and no shift, 0,
    // 0.5 and 1 in the near map become 0.375, 0.5 and 0.625 in the far one.
    glUniform4f(program.far_from_near, shift.x + 0.5f - 0.5f * scale, shift.y + 0.5f - 0.5f * scale,
                shift.z + 0.5f - 0.5f * scale, scale);
    glUniform2f(program.shadow_bias, 0.5f / kShadowMapSize, 1.5f / kShadowMapSize);
    glUniform3f(program.to_light, to_light.x, to_light.y, to_light.z);
    glUniform3f(program.eye, eye.x, eye.y, eye.z);
    glUniform2f(program.fog_range, kFogStart, kFogEnd);
    // Has to be set again for each view, because DrawParticles leaves the plain variant with lit
    // at 0.
    glUniform1i(program.lit, 1);
    // Scaled, so the water stands still while the game is frozen.
    glUniform1f(program.time, world.Clock().Time());
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  // Back to unit 0, where DrawInstanced binds its pictures; the shadow map stays on unit 1 for the
  // whole view.
  glActiveTexture(GL_TEXTURE0);

  // Solid shapes first, nearest first so that hidden surfaces are not shaded; see-through
  // ones over them without hiding what lies behind.
  visible_.clear();
  for (DrawItem& item : items_) {
    const float distance = (item.centre - eye).Magnitude();
    // Wholly past the fog's end a shape is the sky's colour, as the sky behind it is.
    if (item.color.a <= 0 || distance - item.radius > kFogEnd || !InFrustum(planes, item.centre, item.radius)) continue;
    // Chosen anew for each view, since it depends on this camera's distance: a shape with a radius
    // of 0.5 turns coarse beyond 10 metres.
    item.coarse = item.radius < distance * kCoarseBelow;
    visible_.push_back(&item);
  }
  std::sort(visible_.begin(), visible_.end(), [eye](const DrawItem* a, const DrawItem* b) {
    return (a->centre - eye).SqrMagnitude() < (b->centre - eye).SqrMagnitude();
  });
  // The stable split keeps both groups nearest first, which the batching and the reversal below
  // count on.
  const auto solid_end = std::stable_partition(visible_.begin(), visible_.end(),
                                               [](const DrawItem* item) { return item->color.a >= 1; });
  // Solid shapes batch by shape and texture, each batch still nearest first and the
  // batches in the order of their nearest shapes, so that near surfaces hide far ones
  // before those are shaded; see-through ones keep farthest first so each blends over
  // what lies behind it.
  batches_.clear();
  // A kind gets its number when its nearest shape turns up. Box, sphere, box in order of distance
  // are numbered 0, 1, 0, and the sort below draws both boxes and then the sphere. The key leaves
  // out mirroring, which DrawInstanced splits by itself.
  for (auto it = visible_.begin(); it != solid_end; ++it) {
    const auto kind = std::tuple((*it)->mesh, (*it)->coarse, (*it)->texture, (*it)->tile);
    const auto found = std::find(batches_.begin(), batches_.end(), kind);
    // The list holds pointers to const, so the item is reached through its index in items_ to
    // write the number. The subtraction is valid because each pointer points into that one vector.
    items_[static_cast<std::size_t>(*it - items_.data())].batch = static_cast<int>(found - batches_.begin());
    if (found == batches_.end()) batches_.push_back(kind);
  }
  std::stable_sort(visible_.begin(), solid_end, [](const DrawItem* a, const DrawItem* b) { return a->batch < b->batch; });
  std::reverse(solid_end, visible_.end());
  DrawInstanced({visible_.begin(), solid_end}, false, true);
  DrawBodies(BodyPass::View);
  // Drawn after the solid shapes so that the sky is shaded only where none of them covers it, and
  // before the see-through ones so that they blend over it.
  DrawSky(camera);
  // A faded body's depth first, so its limbs inside it and its far side stay unseen.
  faded_.clear();
  std::copy_if(solid_end, visible_.end(), std::back_inserter(faded_), [](const DrawItem* item) { return item->faded; });
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // With colour masked off this writes depth alone. The blended draw below repeats the same
  // shapes, and only their nearest surfaces then match the stored depth.
  DrawInstanced(faded_);
  DrawBodies(BodyPass::Faded);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The second drawing of a faded shape lands on exactly the depth its first one stored, which the
  // usual less-than test would reject.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through shapes are tested against depth but don't write it, so one pane doesn't cut away
  // another or the particles behind it.
  glDepthMask(GL_FALSE);
  DrawInstanced({solid_end, visible_.end()});
  DrawBodies(BodyPass::Faded);
  DrawParticles(world, camera);
  // Must be on again before the next view: clearing depth obeys this mask, and with it off the
  // next camera's clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
}

void GlRenderer::DrawBodies(BodyPass pass) {
  // Bodies are painted by their vertices' colours, never textured.
  glUseProgram(lit_[LitVariant(false, false, false)].id);
  // The program is bound just before this because DrawInstanced leaves whichever variant its last
  // run used. The bodies rely on the uniforms DrawView has set on the plain variant for this view.
  bodies_->Draw(pass);
}

void GlRenderer::DrawSky(const Camera& camera) {
  const Transform& eye = camera.GetTransform();
  // Half the view's size at unit depth; an orthographic view looks one way everywhere.
  float half_y = 0;
  // A field of view of 60 degrees gives tan(30°), about 0.58, and an aspect of 16:9 widens that to
  // about 1.03 across. The shader can then build a pixel's direction as z plus shares of x and y.
  // At zero, each pixel gets the same direction.
  if (!camera.Orthographic()) half_y = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
  const float half_x = half_y * camera.Aspect();
  const Vector3 x = eye.Right() * half_x;
  const Vector3 y = eye.Up() * half_y;
  const Vector3 z = eye.Forward();
  glUseProgram(sky_.id);
  glUniform3f(sky_.view_x, x.x, x.y, x.z);
  glUniform3f(sky_.view_y, y.x, y.y, y.z);
  glUniform3f(sky_.view_z, z.x, z.y, z.z);
  // Cleared depth is 1, the far plane itself, so a sky drawn at that depth passes only if equal
  // counts. It writes no depth, which leaves the see-through shapes to be tested against the solid
  // ones alone.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(fullscreen_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Counts on DrawView having blending on and depth writes off. No particle is stored between
// frames: each place is worked out from the burst's age, and the fixed directions make it move in
// a straight line.
void GlRenderer::DrawParticles(World& world, const Camera& camera) {
  // Particles are plain quads, drawn with the plain variant.
  const LitProgram& plain = lit_[LitVariant(false, false, false)];
  glUseProgram(plain.id);
  glUniform1i(plain.lit, 0);
  const Quaternion facing = camera.GetTransform().Rotation();
  particles_.clear();
  for (const ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
    if (!system->IsActiveAndEnabled() || !system->IsPlaying()) continue;
    const ParticleBurst& burst = system->burst;
    if (burst.count <= 0) continue;
    const float age = system->Age();
    Color color = burst.color;
    // The burst fades evenly over its life: at age 0.5 of a lifetime of 2 it keeps 0.75 of its
    // alpha. The clamp stops the alpha from going negative once the lifetime is over.
    color.a *= 1 - std::clamp(age / burst.lifetime, 0.0f, 1.0f);
    const Vector3 origin = system->GetTransform().Position();
    for (int i = 0; i < burst.count; ++i) {
      const Vector3 at = origin + BurstDirection(i, burst.count) * (burst.speed * age);
      const Matrix4x4 model = Matrix4x4::TRS(at, facing, {burst.size, burst.size, burst.size});
      // The model also serves as the normal matrix. Its scale is the same on all axes, so it turns
      // directions rightly, and an inverse for each particle is saved.
      particles_.push_back({PrimitiveMesh::Quad, model, model, at, color});
    }
  }
  particle_items_.clear();
  // The pointers are taken only once particles_ is complete, because adding to the vector may move
  // its elements.
  for (const DrawItem& particle : particles_) particle_items_.push_back(&particle);
  DrawInstanced(particle_items_);
  particles_.clear();
}

void GlRenderer::AddQuad(const ScreenRect& rect, int width, int height, Color color, std::uint32_t texture,
                         UiFill shape, Vector2 crop) {
  const ClipPlacement placed = ToClip(rect, width, height);
  const Vector2 a = placed.centre - placed.scale * 0.5f;
  const Vector2 b = placed.centre + placed.scale * 0.5f;
  // Pictures keep their rows top first, so t runs down the quad.
  if (texture != 0) {
    // The crop is the share of the picture shown, taken about its middle: a crop of 0.5 in height
    // runs from 0.25 to 0.75. It applies to pictures only, and a quad with a picture ignores the
    // shape it was given.
    const Vector2 low{0.5f - crop.x * 0.5f, 0.5f - crop.y * 0.5f};
    const Vector2 high{0.5f + crop.x * 0.5f, 0.5f + crop.y * 0.5f};
    overlay_.Add(a, b, {low.x, high.y}, {high.x, low.y}, color, UiFill::Textured, texture);
  } else {
    overlay_.Add(a, b, {0, 0}, {1, 1}, color, shape);
  }
}

void GlRenderer::AddPicture(const ScreenRect& rect, Vector2 units, int width, int height, Color color,
                            const Image& image, UiFill shape) {
  const GlTextures::Picture& picture = textures_.Find(image.sprite);
  // A stretched picture with a border is cut into pieces so that its corners aren't stretched with
  // its middle. The picture's size has to be known, since the pieces' texture coordinates depend
  // on it.
  if (picture.texture != 0 && image.aspect == ImageAspect::Stretch && image.border > 0 && picture.width > 0 &&
      picture.height > 0) {
    const Vector2 picture_size{static_cast<float>(picture.width), static_cast<float>(picture.height)};
    for (const SlicePiece& piece : NineSlice(rect, picture_size, image.border, units)) {
      if (piece.rect.size.x <= 0 || piece.rect.size.y <= 0) continue;
      const ClipPlacement placed = ToClip(piece.rect, width, height);
      // Pictures keep their rows top first, so t runs down the quad.
      overlay_.Add(placed.centre - placed.scale * 0.5f, placed.centre + placed.scale * 0.5f,
                   {piece.uv_min.x, 1 - piece.uv_min.y}, {piece.uv_max.x, 1 - piece.uv_max.y}, color,
                   UiFill::Textured, picture.texture);
    }
    return;
  }
  // Without a picture, the element becomes a plain, ring or disc shape in its colour. Empty sizes
  // go this way too, which keeps the aspect ratios below from dividing by zero.
  if (picture.texture == 0 || image.aspect == ImageAspect::Stretch || picture.width <= 0 || picture.height <= 0 ||
      rect.size.x <= 0 || rect.size.y <= 0) {
    AddQuad(rect, width, height, color, picture.texture, shape);
    return;
  }
  const float picture_aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
  const float rect_aspect = rect.size.x / rect.size.y;
  const bool wider = rect_aspect > picture_aspect;
  if (image.aspect == ImageAspect::Cover) {
    // Cover fills the rectangle and cuts off what sticks out. A square picture in a 200 by 100
    // rectangle has aspects 1 and 2, so it keeps its full width and the middle half of its height.
    const Vector2 crop = wider ? Vector2{1, picture_aspect / rect_aspect} : Vector2{rect_aspect / picture_aspect, 1};
    AddQuad(rect, width, height, color, picture.texture, UiFill::Textured, crop);
    return;
  }
  // Otherwise the whole picture is shown, as large as fits, in the middle: the same square picture
  // becomes 100 by 100 with 50 free on each side.
  const Vector2 size = wider ? Vector2{rect.size.y * picture_aspect, rect.size.y} : Vector2{rect.size.x, rect.size.x / picture_aspect};
  AddQuad({rect.Center() - size * 0.5f, size}, width, height, color, picture.texture);
}

void GlRenderer::AddUi(World& world, int width, int height) {
  // The joystick shows as a ring, its knob and a slider's handle as discs.
  rings_.clear();
  discs_.clear();
  for (const Joystick* joystick : world.FindObjectsOfType<Joystick>()) {
    rings_.push_back(&joystick->Owner());
    if (const UIRect* knob = joystick->handle.Get()) discs_.push_back(&knob->Owner());
  }
  for (const Slider* slider : world.FindObjectsOfType<Slider>()) {
    if (const UIRect* handle = slider->handleRect.Get()) discs_.push_back(&handle->Owner());
  }
  // A screen holds a joystick or two and a few sliders.
  auto among = [](const std::vector<const GameObject*>& objects, const GameObject* object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
  };
  VisitElements(world, [&](const UIElement& element) {
    if (const Image* image = element.object->GetComponent<Image>(); image != nullptr && image->Enabled()) {
      // Drawn colours carry the canvas groups' alpha already.
      const Color color = image->DrawnColor();
      if (color.a > 0) {
        UiFill shape = UiFill::Plain;
        // The disc is tested last, so it wins for an object that is in both lists. The shape shows
        // only if the image has no picture, as AddPicture draws pictures as they are.
        if (among(rings_, element.object)) shape = UiFill::Ring;
        if (among(discs_, element.object)) shape = UiFill::Disc;
        AddPicture(element.placement.rect, element.placement.units, width, height, color, *image, shape);
      }
    }
    // Text is added after the image of the same object, so a label lies on its own background.
    if (const Text* text = element.object->GetComponent<Text>(); text != nullptr && text->Enabled()) {
      const Color color = text->DrawnColor();
      if (color.a > 0) {
        // The font size is in the canvas's units, so it is scaled to pixels like the element's
        // rectangle.
        const float size = static_cast<float>(text->fontSize) * element.placement.units.y;
        FontFor(text->font).Add(text->text, size, text->alignment, element.placement.rect, color, width, height,
                                overlay_);
      }
    }
  });
}

void GlRenderer::AddAds(int width, int height) {
  const Advertising* ads = &Services::Get<Advertising>();
  if (!ads->BannerVisible() && !ads->InterstitialVisible()) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  constexpr Color kAdBack{0.2f, 0.22f, 0.42f, 0.96f};
  constexpr Color kAdText{1, 0.95f, 0.8f, 1};
  if (ads->BannerVisible()) {
    // The standard 320 × 50 banner, scaled with the screen's height.
    const float banner_height = std::max(24.0f, std::min(w, h) * 0.08f);
    // The ratio 6.4 is 320 / 50. On a 1280 by 720 screen the height is 720 * 0.08 = 57.6 and the
    // width about 369; a narrow screen caps the width at its own.
    const float banner_width = std::min(w, banner_height * 6.4f);
    // Screen y runs upward from the bottom edge, so the top banner starts one banner height below
    // h and the bottom one at 0.
    const float y = ads->ShownBannerPosition() == BannerPosition::Top ? h - banner_height : 0;
    const ScreenRect rect{{(w - banner_width) / 2, y}, {banner_width, banner_height}};
    AddQuad(rect, width, height, kAdBack);
    text_->Add("More fun from our house: try our other games!", banner_height * 0.32f, TextAlignment::MiddleCenter,
               rect, kAdText, width, height, overlay_);
  }
  if (ads->InterstitialVisible()) {
    AddQuad({{0, 0}, {w, h}}, width, height, {0.08f, 0.08f, 0.16f, 0.94f});
    const ScreenRect card{{w * 0.15f, h * 0.2f}, {w * 0.7f, h * 0.6f}};
    AddQuad(card, width, height, kAdBack);
    text_->Add("Our other games", h * 0.08f, TextAlignment::UpperCenter,
               {{card.min.x, card.min.y}, {card.size.x, card.size.y * 0.95f}}, kAdText, width, height, overlay_);
    // Our other games' own cross-promotion pictures, side by side.
    constexpr const char* kPictures[] = {"pictures/LaundryDash.png", "pictures/GardenDay.png"};
    constexpr float kPictureAspect = 520.0f / 240.0f;
    const float picture_width = std::min(card.size.x * 0.42f, card.size.y * 0.45f * kPictureAspect);
    // What the two pictures leave free is split into three equal gaps, left, between and right. On
    // a 1280 by 720 screen the card is 896 wide and each picture about 376, so each gap is about
    // 48.
    const float gap = (card.size.x - 2 * picture_width) / 3;
    for (int i = 0; i < 2; ++i) {
      const ScreenRect picture{{card.min.x + gap + static_cast<float>(i) * (picture_width + gap),
                                card.Center().y - card.size.y * 0.08f - picture_width / kPictureAspect / 2},
                               {picture_width, picture_width / kPictureAspect}};
      AddQuad(picture, width, height, {1, 1, 1, 1}, textures_.Get(kPictures[i]));
    }
    text_->Add("Tap to close", h * 0.035f, TextAlignment::LowerCenter,
               {{card.min.x, card.min.y + h * 0.03f}, card.size}, {1, 1, 1, 0.8f}, width, height, overlay_);
    // The close button a player looks for at the card's corner; any press closes it.
    const float button = h * 0.07f;
    const ScreenRect close{{card.min.x + card.size.x - button * 1.2f, card.min.y + card.size.y - button * 1.2f},
                           {button, button}};
    AddQuad(close, width, height, {1, 1, 1, 0.92f}, 0, UiFill::Disc);
    text_->Add("X", button * 0.55f, TextAlignment::MiddleCenter, close, kAdBack, width, height, overlay_);
  }
}

void GlRenderer::AddTouchMarker(int width, int height) {
  // A hidden cursor leaves a mouse player blind to where the press lands.
  if (Input::CursorVisible() || !Input::GetMouseButton(0)) return;
  constexpr float kMarkerPixels = 28;
  const Vector2 at = Input::MousePosition();
  // The marker is centred on the pointer and keeps its size in pixels on any screen.
  const ScreenRect marker{{at.x - kMarkerPixels / 2, at.y - kMarkerPixels / 2}, {kMarkerPixels, kMarkerPixels}};
  AddQuad(marker, width, height, {1, 1, 1, 0.6f}, 0, UiFill::Disc);
}

void GlRenderer::AddFade(World& world, int width, int height) {
  const ScreenFade* fade = world.FindObjectOfType<ScreenFade>();
  if (fade == nullptr) return;
  const Color color = fade->OverlayColor();
  // A fade that is fully clear adds nothing, so the usual frame is spared a quad over the whole
  // window.
  if (color.a <= 0) return;
  AddQuad({{0, 0}, {static_cast<float>(width), static_cast<float>(height)}}, width, height, color);
}

void GlRenderer::DrawOverlay() {
  const std::vector<UiVertex>& vertices = overlay_.Vertices();
  if (vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlay_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo_);
  // All the vertices go up in one piece, and each run then draws its own range of them. Only a
  // change of shader or texture costs another draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  for (const UiRun& run : overlay_.Runs()) {
    glUseProgram(overlay_programs_[static_cast<std::size_t>(run.shader)]);
    // Only the textured shader has a picture, so the other runs leave the binding alone.
    if (run.shader == UiShader::Textured) glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glDisable(GL_BLEND);
}

}  // namespace engine::desktop
