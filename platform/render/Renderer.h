#pragma once
// What draws an object: a mesh, one of the primitive shapes, in a material. The desktop
// host draws every enabled renderer on an object active in the hierarchy at the object's
// transform; the headless host draws nothing. A renderer without a material draws white.
// Scenes use MeshRenderer, or SkinnedMeshRenderer on a character's body; code that only
// switches renderers on and off, or swaps materials, may hold either as a Renderer.

#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace engine {

// Each fits a unit cube at the origin: the box, sphere and cylinder 1 across; the
// capsule 1 across and 2 tall, the plane 10 × 10 facing up, the quad 1 × 1 facing -Z.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

EnumDescription DescribeEnum(PrimitiveMesh);

class Renderer : public Component {
 public:
  static constexpr const char* kTypeName = "Renderer";
  static void Describe(ClassBuilder<Renderer>& c) { DescribeFields(c); }

  AssetRef<Material> material;
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  // Scales the drawn alpha: code fades one object without touching a shared material.
  float opacity = 1;

  // The material's colour, or white without one, at the renderer's opacity.
  Color DrawColor() const {
    Color color = material ? material->color : Color::White();
    color.a *= opacity;
    return color;
  }

 protected:
  template <class T>
  static void DescribeFields(ClassBuilder<T>& c) {
    c.Field("material", &Renderer::material).Doc("by name: materials/NAME.json; none draws white");
    c.Field("mesh", &Renderer::mesh).Doc("the shape drawn");
    c.Field("opacity", &Renderer::opacity).RunTime().Doc("0 to 1, times the material's alpha");
  }
};

class MeshRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";
  static void Describe(ClassBuilder<MeshRenderer>& c) { DescribeFields(c); }
};

// The renderer of a character's body, which game code finds by this type.
class SkinnedMeshRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "SkinnedMeshRenderer";
  static void Describe(ClassBuilder<SkinnedMeshRenderer>& c) { DescribeFields(c); }
};

}  // namespace engine
