/*
 * Pairs each PrimitiveMesh value with its name in an EnumDescription; the unnamed parameter only
 * picks the overload, and a new shape needs a row here.
 */
#include "platform/render/Renderer.h"

namespace engine {

EnumDescription DescribeEnum(PrimitiveMesh) {
  return {"PrimitiveMesh",
          {{"Box", static_cast<int>(PrimitiveMesh::Box)},
           {"Sphere", static_cast<int>(PrimitiveMesh::Sphere)},
           {"Capsule", static_cast<int>(PrimitiveMesh::Capsule)},
           {"Cylinder", static_cast<int>(PrimitiveMesh::Cylinder)},
           {"Plane", static_cast<int>(PrimitiveMesh::Plane)},
           {"Quad", static_cast<int>(PrimitiveMesh::Quad)}}};
}

}  // namespace engine
