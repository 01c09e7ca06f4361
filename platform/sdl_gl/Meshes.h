#pragma once
// The primitive shapes as triangle lists for the GPU, built once. Pure, so it is tested
// without a display. Sizes follow PrimitiveMesh (platform/render/Renderer.h).

#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine::desktop {

struct MeshData {
  std::vector<float> vertices;  // x, y, z, then the unit normal's x, y, z
  std::vector<std::uint32_t> indices;

  static constexpr int kFloatsPerVertex = 6;
  std::size_t VertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

// Curved shapes come in two cuts: full for what is near, coarse (about a quarter of the
// triangles) for what is small on the screen and for shadows. Flat shapes are the same.
enum class MeshDetail { Full, Coarse };

MeshData BuildMesh(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

}  // namespace engine::desktop
