#include "platform/sdl_gl/GlBodies.h"

#include <algorithm>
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

// A character this many of her heights from the main camera, or nearer, gets the full cut.
constexpr float kFullWithinHeights = 4.5f;
// The hips-to-head length of the skeleton at rest, which gives a character's scale, her
// height, and how far from the hips a hand or foot can reach.
constexpr float kRestTorso = 0.55f;
constexpr float kRestHeight = 1.73f;
constexpr float kReach = 1.2f;

}  // namespace

void GlBodies::Make(Stream& stream) {
  glGenVertexArrays(1, &stream.vao);
  glBindVertexArray(stream.vao);
  glGenBuffers(1, &stream.vertex_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vertex_buffer);
  constexpr GLsizei kStride = sizeof(SkinnedVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(sizeof(Vector3)));
  glGenBuffers(1, &stream.color_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, stream.color_buffer);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glGenBuffers(1, &stream.index_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.index_buffer);
  glBindVertexArray(0);
}

void GlBodies::Free(Stream& stream) {
  glDeleteBuffers(1, &stream.vertex_buffer);
  glDeleteBuffers(1, &stream.color_buffer);
  glDeleteBuffers(1, &stream.index_buffer);
  glDeleteVertexArrays(1, &stream.vao);
}

GlBodies::GlBodies() {
  Make(view_);
  Make(faded_);
  Make(shadow_);
}

GlBodies::~GlBodies() {
  Free(view_);
  Free(faded_);
  Free(shadow_);
}

const GlBodies::Cuts& GlBodies::MeshesFor(const BodyShape& shape) {
  for (const auto& [known, cuts] : meshes_) {
    if (known == shape) return cuts;
  }
  Cuts cuts{std::make_unique<const BodyMesh>(BuildBodyMesh(shape, BodyCell(shape.figure, kBodyCell))),
            std::make_unique<const BodyMesh>(BuildBodyMesh(shape, BodyCell(shape.figure, kBodyCoarseCell)))};
  meshes_.emplace_back(shape, std::move(cuts));
  return meshes_.back().second;
}

bool GlBodies::Covers(const Renderer* renderer) const {
  for (const Renderer* body : covered_) {
    if (body == renderer) return true;
  }
  return false;
}

void GlBodies::Skin(const BodyMesh& mesh, const std::array<Matrix4x4, kHumanBoneCount>& bones) {
  std::array<Matrix4x4, kHumanBoneCount> skin{};
  for (int i = 0; i < kHumanBoneCount; ++i) {
    skin[static_cast<std::size_t>(i)] = SkinMatrix(mesh, static_cast<HumanBone>(i), bones[static_cast<std::size_t>(i)]);
  }
  SkinBody(mesh, skin, skinned_);
}

void GlBodies::Add(Stream& stream, const BodyMesh& mesh, const std::array<Color, kBodyPartCount>& paints,
                   float opacity) {
  const auto base = static_cast<std::uint32_t>(stream.vertices.size());
  stream.vertices.insert(stream.vertices.end(), skinned_.begin(), skinned_.end());
  for (const BodyVertex& vertex : mesh.vertices) {
    const Color& c = paints[static_cast<std::size_t>(vertex.part)];
    stream.colors.insert(stream.colors.end(), {c.r, c.g, c.b, opacity});
  }
  for (const std::uint32_t index : mesh.indices) stream.indices.push_back(base + index);
}

void GlBodies::Upload(Stream& stream) {
  if (stream.indices.empty()) return;
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.vertices.size() * sizeof(SkinnedVertex)),
               stream.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, stream.color_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.colors.size() * sizeof(float)), stream.colors.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.indices.size() * sizeof(std::uint32_t)),
               stream.indices.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void GlBodies::Collect(World& world, Vector3 eye, const std::function<bool(Vector3, float)>& seen) {
  constexpr Color kSkin{0.88f, 0.7f, 0.58f, 1};
  covered_.clear();
  for (Stream* stream : {&view_, &faded_, &shadow_}) {
    stream->vertices.clear();
    stream->colors.clear();
    stream->indices.clear();
  }
  for (const Animator* animator : world.FindObjectsOfType<Animator>()) {
    // A stopped animator leaves the bones to whatever moves them (a ragdoll's bodies):
    // the figure is still there.
    const GameObject& character = animator->Owner();
    if (!character.ActiveInHierarchy()) continue;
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
    const Cuts& cuts = MeshesFor(look != nullptr ? BodyShape::Of(*look) : BodyShape{});
    std::array<Matrix4x4, kHumanBoneCount> at{};
    for (int i = 0; i < kHumanBoneCount; ++i) at[static_cast<std::size_t>(i)] = bones[static_cast<std::size_t>(i)]->LocalToWorldMatrix();
    const Color color = body != nullptr ? body->DrawColor() : kSkin;
    std::array<Color, kBodyPartCount> paints{};
    for (int part = 0; part < kBodyPartCount; ++part) {
      paints[static_cast<std::size_t>(part)] = PartColor(look, static_cast<BodyPart>(part), color);
    }
    const Vector3 hips = bones[static_cast<std::size_t>(Index(HumanBone::Hips))]->Position();
    const float height = (bones[static_cast<std::size_t>(Index(HumanBone::Head))]->Position() - hips).Magnitude() / kRestTorso;
    const bool near = (hips - eye).Magnitude() <= kFullWithinHeights * kRestHeight * height;
    const float opacity = body != nullptr ? std::clamp(body->opacity, 0.0f, 1.0f) : 1;
    if (opacity <= 0) continue;
    // Out of every view, a character may still cast a shadow into one.
    // A coarse body in view is skinned once for its view and its shadow.
    const BodyMesh* skinned = nullptr;
    const auto add = [&](Stream& stream, const BodyMesh& mesh, float alpha) {
      if (skinned != &mesh) Skin(mesh, at);
      skinned = &mesh;
      Add(stream, mesh, paints, alpha);
    };
    if (seen(hips, kReach * height)) add(opacity < 1 ? faded_ : view_, near ? *cuts.full : *cuts.coarse, opacity);
    if (opacity >= 0.5f) add(shadow_, *cuts.coarse, 1);
  }
  // Once a frame, for the shadow pass and every view.
  Upload(view_);
  Upload(faded_);
  Upload(shadow_);
}

void GlBodies::Draw(BodyPass pass) const {
  const Stream& stream = pass == BodyPass::Shadow ? shadow_ : (pass == BodyPass::Faded ? faded_ : view_);
  if (stream.indices.empty()) return;
  glBindVertexArray(stream.vao);
  // The model and normal matrices, instance attributes for the shapes, are the identity
  // for every body vertex.
  for (GLuint column = 0; column < 4; ++column) {
    const float unit[4] = {column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f, column == 2 ? 1.0f : 0.0f,
                           column == 3 ? 1.0f : 0.0f};
    glVertexAttrib4fv(kModel + column, unit);
    glVertexAttrib4fv(kNormalMatrix + column, unit);
  }
  // Bodies are closed, so their insides never show: they are wound counter-clockwise seen
  // from outside in the engine's left-handed axes, which is clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(stream.indices.size()), GL_UNSIGNED_INT, nullptr);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine::desktop
