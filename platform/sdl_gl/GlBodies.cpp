#include "platform/sdl_gl/GlBodies.h"

#include <array>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/BodyLook.h"
#include "platform/sdl_gl/GlShader.h"

namespace engine::desktop {
namespace {

// The lit and depth programs' attribute locations.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kNormalMatrix = 6, kColor = 10;

}  // namespace

GlBodies::GlBodies() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertex_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  constexpr GLsizei kStride = sizeof(SkinnedVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(sizeof(Vector3)));
  glGenBuffers(1, &color_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, color_buffer_);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glGenBuffers(1, &index_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glBindVertexArray(0);
}

GlBodies::~GlBodies() {
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteBuffers(1, &color_buffer_);
  glDeleteBuffers(1, &index_buffer_);
  glDeleteVertexArrays(1, &vao_);
}

const BodyMesh& GlBodies::MeshFor(const BodyShape& shape) {
  for (const auto& [known, mesh] : meshes_) {
    if (known == shape) return *mesh;
  }
  meshes_.emplace_back(shape, std::make_unique<const BodyMesh>(BuildBodyMesh(shape)));
  return *meshes_.back().second;
}

bool GlBodies::Covers(const Renderer* renderer) const {
  for (const Renderer* body : covered_) {
    if (body == renderer) return true;
  }
  return false;
}

void GlBodies::Collect(World& world) {
  constexpr Color kSkin{0.88f, 0.7f, 0.58f, 1};
  covered_.clear();
  vertices_.clear();
  colors_.clear();
  indices_.clear();
  for (const Animator* animator : world.FindObjectsOfType<Animator>()) {
    // A stopped animator leaves the bones to whatever moves them (a ragdoll's bodies):
    // the figure is still there.
    const GameObject& character = animator->Owner();
    if (!character.ActiveInHierarchy()) continue;
    std::array<Matrix4x4, kHumanBoneCount> skin{};
    std::array<const Transform*, kHumanBoneCount> bones{};
    bool complete = true;
    bool rendered = false;
    for (int i = 0; i < kHumanBoneCount && complete; ++i) {
      bones[static_cast<std::size_t>(i)] = animator->Bone(static_cast<HumanBone>(i));
      complete = bones[static_cast<std::size_t>(i)] != nullptr;
      rendered = rendered || (complete && bones[static_cast<std::size_t>(i)]->Owner().GetComponent<Renderer>() != nullptr);
    }
    // Characters modelled with their own shapes on the bones draw those instead.
    if (!complete || rendered) continue;
    const SkinnedMeshRenderer* body = character.GetComponentInChildren<SkinnedMeshRenderer>();
    const BodyLook* look = character.GetComponentInChildren<BodyLook>();
    if (body != nullptr) covered_.push_back(body);
    // A body switched off hides its character.
    if (body != nullptr && !body->Enabled()) continue;
    const BodyMesh& mesh = MeshFor(look != nullptr ? BodyShape::Of(*look) : BodyShape{});
    for (int i = 0; i < kHumanBoneCount; ++i) {
      const auto bone = static_cast<HumanBone>(i);
      skin[static_cast<std::size_t>(i)] = SkinMatrix(mesh, bone, bones[static_cast<std::size_t>(i)]->LocalToWorldMatrix());
    }
    const Color color = body != nullptr ? body->DrawColor() : kSkin;
    std::array<Color, kBodyPartCount> paints{};
    for (int part = 0; part < kBodyPartCount; ++part) {
      paints[static_cast<std::size_t>(part)] = PartColor(look, static_cast<BodyPart>(part), color);
    }
    SkinBody(mesh, skin, skinned_);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), skinned_.begin(), skinned_.end());
    for (const BodyVertex& vertex : mesh.vertices) {
      const Color& c = paints[static_cast<std::size_t>(vertex.part)];
      colors_.insert(colors_.end(), {c.r, c.g, c.b, 1});
    }
    for (const std::uint32_t index : mesh.indices) indices_.push_back(base + index);
  }
  if (indices_.empty()) return;
  // Once a frame, for the shadow pass and every view.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SkinnedVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, color_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors_.size() * sizeof(float)), colors_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
               indices_.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void GlBodies::Draw() const {
  if (indices_.empty()) return;
  glBindVertexArray(vao_);
  // The model and normal matrices, instance attributes for the shapes, are the identity
  // for every body vertex.
  for (GLuint column = 0; column < 4; ++column) {
    const float unit[4] = {column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f, column == 2 ? 1.0f : 0.0f,
                           column == 3 ? 1.0f : 0.0f};
    glVertexAttrib4fv(kModel + column, unit);
    glVertexAttrib4fv(kNormalMatrix + column, unit);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace engine::desktop
