#include "platform/sdl_gl/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <stdexcept>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fade/ScreenFade.h"
#include "platform/input/Input.h"
#include "platform/sdl_gl/GlShader.h"
#include "platform/sdl_gl/Meshes.h"
#include "platform/sdl_gl/UiLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"

namespace engine::desktop {
namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 view_projection;
out vec3 world_normal;
void main() {
  world_normal = mat3(transpose(inverse(model))) * normal;
  gl_Position = view_projection * model * vec4(position, 1.0);
})";

// A soft sky-to-ground ambient keeps the unlit sides readable.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 world_normal;
uniform vec4 color;
uniform vec3 to_light;
out vec4 result;
void main() {
  vec3 n = normalize(world_normal);
  float direct = max(dot(n, to_light), 0.0);
  float ambient = mix(0.35, 0.5, n.y * 0.5 + 0.5);
  result = vec4(color.rgb * (ambient + 0.65 * direct), color.a);
})";

constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
void main() { gl_Position = model * vec4(position, 1.0); })";

constexpr const char* kFlatFragment = R"(#version 330 core
uniform vec4 color;
out vec4 result;
void main() { result = color; })";

void SetMatrix(GLuint program, const char* name, const Matrix4x4& matrix) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, matrix.m);
}

void SetColor(GLuint program, Color color) {
  glUniform4f(glGetUniformLocation(program, "color"), color.r, color.g, color.b, color.a);
}

}  // namespace

GlRenderer::GlRenderer(const std::filesystem::path& font_file) {
  text_.emplace(font_file);
  lit_program_ = LinkShaderProgram(kLitVertex, kLitFragment);
  flat_program_ = LinkShaderProgram(kFlatVertex, kFlatFragment);
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const MeshData data = BuildMesh(static_cast<PrimitiveMesh>(i));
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
  }
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (GpuMesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteProgram(lit_program_);
  glDeleteProgram(flat_program_);
}

void GlRenderer::Draw(World& world, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.55f, 0.7f, 0.85f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const std::vector<Renderer*> renderers = world.FindObjectsOfType<Renderer>();
  // Sunlight from above, ahead and to the side, as the house scenes are lit.
  const Vector3 to_light = Vector3(0.4f, 0.8f, -0.45f).Normalized();
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (!camera->IsActiveAndEnabled()) continue;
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

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(lit_program_);
    SetMatrix(lit_program_, "view_projection", camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    glUniform3f(glGetUniformLocation(lit_program_, "to_light"), to_light.x, to_light.y, to_light.z);
    for (Renderer* renderer : renderers) {
      if (!renderer->IsActiveAndEnabled()) continue;
      const GpuMesh& mesh = meshes_[static_cast<std::size_t>(renderer->mesh)];
      SetMatrix(lit_program_, "model", renderer->GetTransform().LocalToWorldMatrix());
      SetColor(lit_program_, renderer->DrawColor());
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr);
    }
  }
  glViewport(0, 0, width, height);
  DrawUi(world, width, height);
  DrawTouchMarker(width, height);
  DrawFade(world);
  glBindVertexArray(0);
}

void GlRenderer::DrawQuad(Vector2 centre, Vector2 scale, Color color) {
  SetMatrix(flat_program_, "model",
            Matrix4x4::TRS({centre.x, centre.y, 0}, Quaternion::Identity(), {scale.x, scale.y, 1}));
  SetColor(flat_program_, color);
  const GpuMesh& quad = meshes_[static_cast<std::size_t>(PrimitiveMesh::Quad)];
  glBindVertexArray(quad.vao);
  glDrawElements(GL_TRIANGLES, quad.index_count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawUi(World& world, int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(flat_program_);
  VisitElements(world, [&](const UIElement& element) {
    if (const Image* image = element.object->GetComponent<Image>(); image != nullptr && image->Enabled()) {
      Color color = image->DrawnColor();
      color.a *= element.groups.alpha;
      if (color.a > 0) {
        const ClipPlacement placed = ToClip(element.placement.rect, width, height);
        glUseProgram(flat_program_);
        DrawQuad(placed.centre, placed.scale, color);
      }
    }
    if (const Text* text = element.object->GetComponent<Text>(); text != nullptr && text->Enabled()) {
      Color color = text->DrawnColor();
      color.a *= element.groups.alpha;
      if (color.a > 0) {
        const float size = static_cast<float>(text->fontSize) * element.placement.units.y;
        text_->Draw(text->text, size, text->alignment, element.placement.rect, color, width, height);
      }
    }
  });
  glDisable(GL_BLEND);
}

void GlRenderer::DrawTouchMarker(int width, int height) {
  // A hidden cursor leaves a mouse player blind to where the press lands.
  if (Input::CursorVisible() || !Input::GetMouseButton(0)) return;
  constexpr float kMarkerPixels = 28;
  const Vector2 at = Input::MousePosition();
  const ScreenRect marker{{at.x - kMarkerPixels / 2, at.y - kMarkerPixels / 2}, {kMarkerPixels, kMarkerPixels}};
  const ClipPlacement placed = ToClip(marker, width, height);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(flat_program_);
  DrawQuad(placed.centre, placed.scale, {1, 1, 1, 0.6f});
  glDisable(GL_BLEND);
}

void GlRenderer::DrawFade(World& world) {
  const ScreenFade* fade = world.FindObjectOfType<ScreenFade>();
  if (fade == nullptr) return;
  const Color color = fade->OverlayColor();
  if (color.a <= 0) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(flat_program_);
  // The quad mesh is 1 across; doubled it covers clip space.
  DrawQuad({0, 0}, {2, 2}, color);
  glDisable(GL_BLEND);
}

}  // namespace engine::desktop
