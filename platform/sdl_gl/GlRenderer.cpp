#include "platform/sdl_gl/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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
#include "platform/render/ParticleSystem.h"
#include "platform/sdl_gl/GlBodies.h"
#include "platform/sdl_gl/GlShader.h"
#include "platform/sdl_gl/Meshes.h"
#include "platform/sdl_gl/UiLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"

namespace engine::desktop {
namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in mat4 normal_matrix;
layout(location = 10) in vec4 instance_color;
uniform mat4 view_projection;
uniform mat4 light_view_projection;
uniform float shadow_offset;
uniform vec3 eye;
uniform vec2 fog_range;
flat out vec4 color;
out vec3 world_normal;
out vec3 local_position;
out vec3 local_normal;
out vec3 world_position;
// The point in the shadow map (its projection is orthographic) and the fog's share in w.
// Fog varies slowly enough over the house's triangles to be worked out per vertex.
out vec4 light_fog;
void main() {
  vec4 world = model * vec4(position, 1.0);
  world_normal = mat3(normal_matrix) * normal;
  local_position = position;
  local_normal = normal;
  world_position = world.xyz;
  // Looked up a little off the surface, so surfaces the light grazes do not shade themselves.
  vec3 light = (light_view_projection * vec4(world.xyz + normalize(world_normal) * shadow_offset, 1.0)).xyz;
  float fog = clamp((length(world.xyz - eye) - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0);
  light_fog = vec4(light * 0.5 + 0.5, fog);
  color = instance_color;
  gl_Position = view_projection * world;
})";

// Textures are laid on each face along the shape's own axes, so the primitives need
// no texture coordinates: a quad or a box face shows the picture once, the 10 m plane
// ten times. A soft sky-to-ground ambient keeps the unlit sides readable.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 world_normal;
in vec3 local_position;
in vec3 local_normal;
in vec3 world_position;
in vec4 light_fog;
flat in vec4 color;
uniform bool lit;
uniform bool textured;
uniform bool waves;
uniform float time;
uniform sampler2D picture;
uniform sampler2DShadow shadow_map;
uniform vec3 to_light;
uniform vec3 fog_color;
out vec4 result;

vec2 FaceUv() {
  vec3 a = abs(local_normal);
  vec2 uv = a.x >= a.y && a.x >= a.z ? local_position.zy : (a.y >= a.z ? local_position.xz : local_position.xy);
  return vec2(uv.x + 0.5, 0.5 - uv.y);
}

// Two filtered taps of the shadow map on a diagonal, each comparing four texels, soften
// the edge over about three texels; more taps cost software drivers dearly.
float Sunlit(float facing) {
  vec3 p = light_fog.xyz;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float bias = mix(0.0015, 0.0005, facing);
  vec2 spread = 0.75 / vec2(textureSize(shadow_map, 0));
  return 0.5 * (texture(shadow_map, vec3(p.xy - spread, p.z - bias)) +
                texture(shadow_map, vec3(p.xy + spread, p.z - bias)));
}

// Two sets of crests crossing at an angle and drifting at different speeds, in world
// metres, so a surface of any size ripples alike and never shows a seam between faces.
float Ripple(vec2 at) {
  float a = sin(at.x * 2.1 + at.y * 0.7 + time * 1.7);
  float b = sin(at.x * -0.9 + at.y * 2.6 - time * 1.3);
  return (a + b) * 0.5;
}

void main() {
  vec4 base = color;
  if (textured) base *= texture(picture, FaceUv());
  if (waves && local_normal.y > 0.5) {
    float r = Ripple(world_position.xz);
    base.rgb *= 1.0 + 0.14 * r;
    base.a = clamp(base.a + 0.08 * r, 0.0, 1.0);
  }
  vec3 shaded = base.rgb;
  if (lit) {
    vec3 n = normalize(world_normal);
    float facing = max(dot(n, to_light), 0.0);
    float direct = facing > 0.0 ? facing * Sunlit(facing) : 0.0;
    float ambient = mix(0.35, 0.5, n.y * 0.5 + 0.5);
    shaded = base.rgb * (ambient + 0.65 * direct);
  }
  result = vec4(mix(shaded, fog_color, light_fog.w), base.a);
})";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 light_view_projection;
void main() { gl_Position = light_view_projection * model * vec4(position, 1.0); })";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {})";

constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 vertex_uv;
layout(location = 2) in vec4 vertex_color;
layout(location = 3) in int vertex_fill;
out vec2 uv;
flat out vec4 color;
flat out int fill;
void main() {
  uv = vertex_uv;
  color = vertex_color;
  fill = vertex_fill;
  gl_Position = vec4(position, 0.0, 1.0);
})";

// The overlay's fragment shaders, one for each UiShader.
constexpr const char* kOverlayPlain = R"(#version 330 core
flat in vec4 color;
out vec4 result;
void main() { result = color; })";

// A disc, or (fill 2) a ring around a faint disc, filling the quad.
constexpr const char* kOverlayShape = R"(#version 330 core
in vec2 uv;
flat in vec4 color;
flat in int fill;
out vec4 result;
void main() {
  float r = length(uv - 0.5) * 2.0;
  float edge = fwidth(r);
  float inside = 1.0 - smoothstep(1.0 - edge, 1.0, r);
  if (fill == 2) inside *= max(smoothstep(0.84 - edge, 0.84, r), 0.3);
  result = vec4(color.rgb, color.a * inside);
})";
static_assert(static_cast<int>(UiFill::Ring) == 2);

constexpr const char* kOverlayTextured = R"(#version 330 core
in vec2 uv;
flat in vec4 color;
uniform sampler2D picture;
out vec4 result;
void main() { result = color * texture(picture, uv); })";

constexpr std::array<const char*, kUiShaderCount> kOverlayFragments = {kOverlayPlain, kOverlayShape, kOverlayTextured};

// Sunlight from above, ahead and to the side, as the house scenes are lit.
const Vector3 kToLight = Vector3(0.4f, 0.8f, -0.45f).Normalized();
constexpr Color kSky{0.55f, 0.7f, 0.85f, 1};
// Metres from the eye: indoors stays clear, the far garden fades into the sky.
constexpr float kFogStart = 25;
constexpr float kFogEnd = 90;
constexpr int kShadowMapSize = 1024;
// Half the width of the square the shadow map covers, centred ahead of the main camera.
constexpr float kShadowReach = 16;
constexpr float kShadowCentreAhead = 6;
// Roofs and ceilings over the viewer would shade every room: shapes wholly above the
// main camera by more than this cast no shadow.
constexpr float kShadowCasterCap = 1;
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
    default: return {0.5f, 0.5f, 0.5f};
  }
}

// The radius of a sphere around the shape, centred on its origin.
float BoundingRadius(const Matrix4x4& model, PrimitiveMesh mesh) {
  const Vector3 half = HalfExtent(mesh);
  const float extents[3] = {half.x, half.y, half.z};
  float squared = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 column{model(0, axis), model(1, axis), model(2, axis)};
    const float reach = column.Magnitude() * extents[axis];
    squared += reach * reach;
  }
  return std::sqrt(squared);
}

// The six planes of a view-projection, facing inward, each as a unit normal and a distance.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Matrix4x4& view_projection) {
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
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length > 0) {
      for (float& value : plane) value /= length;
    }
  }
  return planes;
}

bool InFrustum(const std::array<std::array<float, 4>, 6>& planes, Vector3 centre, float radius) {
  for (const std::array<float, 4>& plane : planes) {
    if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] < -radius) return false;
  }
  return true;
}

float LowestPoint(const Matrix4x4& model, PrimitiveMesh mesh) {
  const Vector3 half = HalfExtent(mesh);
  return model(1, 3) - std::abs(model(1, 0)) * half.x - std::abs(model(1, 1)) * half.y -
         std::abs(model(1, 2)) * half.z;
}

// Evenly spread unit directions, the same for a burst every time it is drawn.
Vector3 BurstDirection(int index, int count) {
  constexpr float kGoldenAngle = 2.39996323f;
  const float y = 1 - 2 * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
  const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
  const float angle = kGoldenAngle * static_cast<float>(index);
  return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

}  // namespace

std::uint32_t GlRenderer::MaterialTexture(const std::string& name) {
  auto found = material_textures_.find(name);
  if (found == material_textures_.end()) {
    found = material_textures_.emplace(name, textures_.Get("textures/" + name + ".png")).first;
  }
  return found->second;
}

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
    found = fonts_.emplace(font_file, std::move(font)).first;
  }
  return found->second ? *found->second : *text_;
}

GlRenderer::GlRenderer(const std::filesystem::path& asset_root)
    : bodies_(std::make_unique<GlBodies>()), textures_(asset_root), asset_root_(asset_root) {
  text_.emplace(asset_root / "fonts" / "DejaVuSans.ttf");
  glGenBuffers(1, &instance_buffer_);
  lit_.id = LinkShaderProgram(kLitVertex, kLitFragment);
  auto lit = [this](const char* name) { return glGetUniformLocation(lit_.id, name); };
  lit_.view_projection = lit("view_projection");
  lit_.light_view_projection = lit("light_view_projection");
  lit_.shadow_offset = lit("shadow_offset");
  lit_.to_light = lit("to_light");
  lit_.eye = lit("eye");
  lit_.fog_color = lit("fog_color");
  lit_.fog_range = lit("fog_range");
  lit_.lit = lit("lit");
  lit_.textured = lit("textured");
  lit_.waves = lit("waves");
  lit_.time = lit("time");
  // Pictures are bound to texture unit 0, the shadow map to unit 1.
  glUseProgram(lit_.id);
  glUniform1i(lit("picture"), 0);
  glUniform1i(lit("shadow_map"), 1);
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
    for (GLuint column = 0; column < 9; ++column) {
      const GLuint location = 2 + column;
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(column * 4 * sizeof(float))));
      glVertexAttribDivisor(location, 1);
    }
  }
  glBindVertexArray(0);

  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum shadow_status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (shadow_status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the driver cannot draw the shadow map (framebuffer status " +
                             std::to_string(shadow_status) + ")");
  }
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
  glDeleteProgram(lit_.id);
  glDeleteProgram(depth_.id);
  for (const std::uint32_t program : overlay_programs_) glDeleteProgram(program);
}

const GlRenderer::GpuMesh& GlRenderer::Mesh(PrimitiveMesh mesh, bool coarse) const {
  return meshes_[static_cast<std::size_t>(mesh) + (coarse ? kMeshKinds : 0)];
}

void GlRenderer::DrawInstanced(std::span<const DrawItem* const> items, bool shadow_pass) {
  // Runs of the same mesh (and texture) go in one draw, in the order given.
  auto same_run = [shadow_pass](const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && (shadow_pass || (a.coarse == b.coarse && a.texture == b.texture && a.waves == b.waves));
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
    if (!shadow_pass) {
      glUniform1i(lit_.textured, first.texture != 0);
      glUniform1i(lit_.waves, first.waves);
      glBindTexture(GL_TEXTURE_2D, first.texture);
    }
    const GpuMesh& gpu = Mesh(first.mesh, shadow_pass || first.coarse);
    glBindVertexArray(gpu.vao);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
    start = end;
  }
}

void GlRenderer::Draw(World& world, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kSky.r, kSky.g, kSky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
  std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
  if (!cameras.empty()) {
    const Camera* main = Camera::Main();
    if (main == nullptr || !main->IsActiveAndEnabled()) main = cameras.front();
    Collect(world, main, cameras);
    const Matrix4x4 light = DrawShadowMap(main, kToLight);
    for (const Camera* camera : cameras) {
      const ViewportRect rect = camera->Rect();
      const auto vx = static_cast<GLint>(rect.x * static_cast<float>(width));
      const auto vy = static_cast<GLint>(rect.y * static_cast<float>(height));
      const auto vw = static_cast<GLsizei>(rect.width * static_cast<float>(width));
      const auto vh = static_cast<GLsizei>(rect.height * static_cast<float>(height));
      if (vw <= 0 || vh <= 0) continue;
      glViewport(vx, vy, vw, vh);
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, vy, vw, vh);
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
      DrawView(world, *camera, light, kToLight);
    }
  }
  glViewport(0, 0, width, height);
  overlay_.Clear();
  AddUi(world, width, height);
  AddAds(width, height);
  AddTouchMarker(width, height);
  AddFade(world, width, height);
  DrawOverlay();
  glBindVertexArray(0);
}

void GlRenderer::Collect(World& world, const Camera* main, const std::vector<Camera*>& cameras) {
  items_.clear();
  view_planes_.clear();
  for (const Camera* camera : cameras) view_planes_.push_back(FrustumPlanes(camera->ProjectionMatrix() * camera->WorldToCameraMatrix()));
  bodies_->Collect(world, main->GetTransform().Position(), [this](Vector3 centre, float radius) {
    return std::any_of(view_planes_.begin(), view_planes_.end(),
                       [&](const auto& planes) { return InFrustum(planes, centre, radius); });
  });
  const float cap = main->GetTransform().Position().y + kShadowCasterCap;
  for (const Renderer* renderer : world.FindObjectsOfType<Renderer>()) {
    if (!renderer->IsActiveAndEnabled() || bodies_->Covers(renderer)) continue;
    DrawItem item;
    item.mesh = renderer->mesh;
    item.model = renderer->GetTransform().LocalToWorldMatrix();
    item.color = renderer->DrawColor();
    if (renderer->material && !renderer->material->texture.empty()) {
      item.texture = MaterialTexture(renderer->material->texture);
    }
    item.waves = renderer->material && renderer->material->waves && item.color.a < 1;
    item.casts_shadow = LowestPoint(item.model, item.mesh) <= cap;
    Finish(item);
    items_.push_back(item);
  }
}

void GlRenderer::Finish(DrawItem& item) {
  item.normal_matrix = item.model.Inverse().Transpose();
  item.centre = {item.model(0, 3), item.model(1, 3), item.model(2, 3)};
  item.radius = BoundingRadius(item.model, item.mesh);
}

Matrix4x4 GlRenderer::DrawShadowMap(const Camera* main, Vector3 to_light) {
  const Transform& eye = main->GetTransform();
  const Vector3 centre = eye.Position() + eye.Forward() * kShadowCentreAhead;
  constexpr float kDepth = 4 * kShadowReach;
  const Matrix4x4 light =
      Matrix4x4::Ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 0.1f, kDepth) *
      Matrix4x4::LookAt(centre + to_light * (kDepth / 2), centre, Vector3::Up());

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_.id);
  glUniformMatrix4fv(depth_.light_view_projection, 1, GL_FALSE, light.m);
  const std::array<std::array<float, 4>, 6> planes = FrustumPlanes(light);
  casters_.clear();
  for (const DrawItem& item : items_) {
    if (item.casts_shadow && item.color.a >= 0.5f && InFrustum(planes, item.centre, item.radius) &&
        item.radius >= (item.centre - eye.Position()).Magnitude() * kShadowCasterBelow) {
      casters_.push_back(&item);
    }
  }
  std::stable_sort(casters_.begin(), casters_.end(),
                   [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
  DrawInstanced(casters_, true);
  bodies_->Draw(true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return light;
}

void GlRenderer::DrawView(World& world, const Camera& camera, const Matrix4x4& light, Vector3 to_light) {
  const Vector3 eye = camera.GetTransform().Position();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(lit_.id);
  const Matrix4x4 view_projection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  const std::array<std::array<float, 4>, 6> planes = FrustumPlanes(view_projection);
  glUniformMatrix4fv(lit_.view_projection, 1, GL_FALSE, view_projection.m);
  glUniformMatrix4fv(lit_.light_view_projection, 1, GL_FALSE, light.m);
  // About one and a half texels of the shadow map.
  glUniform1f(lit_.shadow_offset, 3 * kShadowReach / kShadowMapSize);
  glUniform3f(lit_.to_light, to_light.x, to_light.y, to_light.z);
  glUniform3f(lit_.eye, eye.x, eye.y, eye.z);
  glUniform3f(lit_.fog_color, kSky.r, kSky.g, kSky.b);
  glUniform2f(lit_.fog_range, kFogStart, kFogEnd);
  glUniform1i(lit_.lit, 1);
  // Scaled, so the water stands still while the game is frozen.
  glUniform1f(lit_.time, world.Clock().Time());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glActiveTexture(GL_TEXTURE0);

  // Solid shapes first, nearest first so that hidden surfaces are not shaded; see-through
  // ones over them without hiding what lies behind.
  visible_.clear();
  for (DrawItem& item : items_) {
    const float distance = (item.centre - eye).Magnitude();
    // Wholly past the fog's end a shape is the sky's colour, as the cleared screen is.
    if (item.color.a <= 0 || distance - item.radius > kFogEnd || !InFrustum(planes, item.centre, item.radius)) continue;
    item.coarse = item.radius < distance * kCoarseBelow;
    visible_.push_back(&item);
  }
  std::sort(visible_.begin(), visible_.end(), [eye](const DrawItem* a, const DrawItem* b) {
    return (a->centre - eye).SqrMagnitude() < (b->centre - eye).SqrMagnitude();
  });
  const auto solid_end = std::stable_partition(visible_.begin(), visible_.end(),
                                               [](const DrawItem* item) { return item->color.a >= 1; });
  // Solid shapes batch by shape and texture, each batch still nearest first; see-through
  // ones keep farthest first so each blends over what lies behind it.
  std::stable_sort(visible_.begin(), solid_end, [](const DrawItem* a, const DrawItem* b) {
    return std::tuple(a->mesh, a->coarse, a->texture) < std::tuple(b->mesh, b->coarse, b->texture);
  });
  std::reverse(solid_end, visible_.end());
  DrawInstanced({visible_.begin(), solid_end});
  glUniform1i(lit_.textured, 0);
  glUniform1i(lit_.waves, 0);
  bodies_->Draw(false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawInstanced({solid_end, visible_.end()});
  DrawParticles(world, camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawParticles(World& world, const Camera& camera) {
  glUniform1i(lit_.lit, 0);
  const Quaternion facing = camera.GetTransform().Rotation();
  particles_.clear();
  for (const ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
    if (!system->IsActiveAndEnabled() || !system->IsPlaying()) continue;
    const ParticleBurst& burst = system->burst;
    if (burst.count <= 0) continue;
    const float age = system->Age();
    Color color = burst.color;
    color.a *= 1 - std::clamp(age / burst.lifetime, 0.0f, 1.0f);
    const Vector3 origin = system->GetTransform().Position();
    for (int i = 0; i < burst.count; ++i) {
      const Vector3 at = origin + BurstDirection(i, burst.count) * (burst.speed * age);
      const Matrix4x4 model = Matrix4x4::TRS(at, facing, {burst.size, burst.size, burst.size});
      particles_.push_back({PrimitiveMesh::Quad, model, model, at, color});
    }
  }
  particle_items_.clear();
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
    const Vector2 low{0.5f - crop.x * 0.5f, 0.5f - crop.y * 0.5f};
    const Vector2 high{0.5f + crop.x * 0.5f, 0.5f + crop.y * 0.5f};
    overlay_.Add(a, b, {low.x, high.y}, {high.x, low.y}, color, UiFill::Textured, texture);
  } else {
    overlay_.Add(a, b, {0, 0}, {1, 1}, color, shape);
  }
}

void GlRenderer::AddPicture(const ScreenRect& rect, int width, int height, Color color, const Image& image,
                            UiFill shape) {
  const GlTextures::Picture& picture = textures_.Find(image.sprite);
  if (picture.texture == 0 || image.aspect == ImageAspect::Stretch || picture.width <= 0 || picture.height <= 0 ||
      rect.size.x <= 0 || rect.size.y <= 0) {
    AddQuad(rect, width, height, color, picture.texture, shape);
    return;
  }
  const float picture_aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
  const float rect_aspect = rect.size.x / rect.size.y;
  const bool wider = rect_aspect > picture_aspect;
  if (image.aspect == ImageAspect::Cover) {
    const Vector2 crop = wider ? Vector2{1, picture_aspect / rect_aspect} : Vector2{rect_aspect / picture_aspect, 1};
    AddQuad(rect, width, height, color, picture.texture, UiFill::Textured, crop);
    return;
  }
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
        if (among(rings_, element.object)) shape = UiFill::Ring;
        if (among(discs_, element.object)) shape = UiFill::Disc;
        AddPicture(element.placement.rect, width, height, color, *image, shape);
      }
    }
    if (const Text* text = element.object->GetComponent<Text>(); text != nullptr && text->Enabled()) {
      const Color color = text->DrawnColor();
      if (color.a > 0) {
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
    const float banner_width = std::min(w, banner_height * 6.4f);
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
  const ScreenRect marker{{at.x - kMarkerPixels / 2, at.y - kMarkerPixels / 2}, {kMarkerPixels, kMarkerPixels}};
  AddQuad(marker, width, height, {1, 1, 1, 0.6f}, 0, UiFill::Disc);
}

void GlRenderer::AddFade(World& world, int width, int height) {
  const ScreenFade* fade = world.FindObjectOfType<ScreenFade>();
  if (fade == nullptr) return;
  const Color color = fade->OverlayColor();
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  for (const UiRun& run : overlay_.Runs()) {
    glUseProgram(overlay_programs_[static_cast<std::size_t>(run.shader)]);
    if (run.shader == UiShader::Textured) glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glDisable(GL_BLEND);
}

}  // namespace engine::desktop
