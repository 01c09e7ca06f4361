/*
 * Builds each primitive at both detail levels and checks the raw data: whole triangles, indices
 * within the vertex list, unit normals, and a bounding box of the expected size centred on the
 * origin.
 */
#include "platform/sdl_gl/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine::desktop {
namespace {

struct Bounds {
  // The limits start inside out, so the first vertex replaces both.
  float min[3] = {1e9f, 1e9f, 1e9f};
  float max[3] = {-1e9f, -1e9f, -1e9f};
};

TEST(MeshesTest, EachPrimitiveFillsItsDocumentedSize) {
  const struct {
    PrimitiveMesh mesh;
    float size[3];
  } cases[] = {{PrimitiveMesh::Box, {1, 1, 1}},     {PrimitiveMesh::Sphere, {1, 1, 1}},
               {PrimitiveMesh::Capsule, {1, 2, 1}}, {PrimitiveMesh::Cylinder, {1, 1, 1}},
               {PrimitiveMesh::Plane, {10, 0, 10}}, {PrimitiveMesh::Quad, {1, 1, 0}}};
  for (const auto& c : cases) {
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      const MeshData data = BuildMesh(c.mesh, detail);
      ASSERT_FALSE(data.indices.empty());
      ASSERT_EQ(data.indices.size() % 3, 0u);
      Bounds bounds;
      for (std::size_t v = 0; v < data.VertexCount(); ++v) {
        // Within a vertex, floats 0 to 2 are the position and 3 to 5 the normal.
        const float* vertex = &data.vertices[v * MeshData::kFloatsPerVertex];
        for (int axis = 0; axis < 3; ++axis) {
          bounds.min[axis] = std::min(bounds.min[axis], vertex[axis]);
          bounds.max[axis] = std::max(bounds.max[axis], vertex[axis]);
        }
        const float length = std::hypot(vertex[3], vertex[4], vertex[5]);
        EXPECT_NEAR(length, 1, 1e-4) << static_cast<int>(c.mesh) << static_cast<int>(detail);
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.max[axis] - bounds.min[axis], c.size[axis], 1e-4) << static_cast<int>(c.mesh) << axis;
        // The sum of the two limits is zero only when the mesh is centred: a capsule from -1 to 1
        // in y gives size 2 and sum 0.
        EXPECT_NEAR(bounds.max[axis] + bounds.min[axis], 0, 1e-4) << static_cast<int>(c.mesh) << axis;
      }
      for (std::uint32_t index : data.indices) EXPECT_LT(index, data.VertexCount());
    }
  }
}

}  // namespace
}  // namespace engine::desktop
