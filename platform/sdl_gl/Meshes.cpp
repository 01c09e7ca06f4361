#include "platform/sdl_gl/Meshes.h"

#include <cmath>
#include <numbers>

namespace engine::desktop {
namespace {

void AddVertex(MeshData& data, float x, float y, float z, float nx, float ny, float nz) {
  data.vertices.insert(data.vertices.end(), {x, y, z, nx, ny, nz});
}

// Four corners in order around a face with one normal.
void AddFace(MeshData& data, const float (&corners)[4][3], const float (&normal)[3]) {
  const auto base = static_cast<std::uint32_t>(data.VertexCount());
  for (const auto& c : corners) AddVertex(data, c[0], c[1], c[2], normal[0], normal[1], normal[2]);
  data.indices.insert(data.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData data;
  constexpr float h = 0.5f;
  AddFace(data, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
  AddFace(data, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0});
  AddFace(data, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0});
  AddFace(data, {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, {0, -1, 0});
  AddFace(data, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
  AddFace(data, {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}}, {0, 0, -1});
  return data;
}

// A ring of the profile turned around the Y axis: its radius and height, and the normal
// in the profile's plane (outwards, up).
struct Ring {
  float radius, y, normal_out, normal_up;
};

// How finely curved shapes are cut: around the axis, and from pole to pole of a sphere.
struct Cuts {
  int segments, rings;
};

Cuts CutsFor(MeshDetail detail) { return detail == MeshDetail::Full ? Cuts{16, 8} : Cuts{8, 4}; }

// Neighbouring rings are joined by quads; rings at one place with different normals
// give hard edges (a cylinder's rims).
MeshData Lathe(const std::vector<Ring>& rings, int segments) {
  MeshData data;
  for (const Ring& ring : rings) {
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(angle);
      const float z = std::sin(angle);
      AddVertex(data, ring.radius * c, ring.y, ring.radius * z, ring.normal_out * c, ring.normal_up,
                ring.normal_out * z);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = r * stride + s;
      const std::uint32_t b = a + stride;
      data.indices.insert(data.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return data;
}

// Half a sphere of radius 0.5 around centre_y, from angle `from` to `to` off the top.
void AddCap(std::vector<Ring>& rings, float centre_y, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float theta = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    const float out = std::sin(theta);
    const float up = std::cos(theta);
    rings.push_back({0.5f * out, centre_y + 0.5f * up, out, up});
  }
}

MeshData Sphere(Cuts cuts) {
  std::vector<Ring> rings;
  constexpr float kHalf = std::numbers::pi_v<float> / 2;
  AddCap(rings, 0, 0, kHalf, cuts.rings / 2);
  AddCap(rings, 0, kHalf, 2 * kHalf, cuts.rings / 2);
  return Lathe(rings, cuts.segments);
}

MeshData Capsule(Cuts cuts) {
  std::vector<Ring> rings;
  constexpr float kHalf = std::numbers::pi_v<float> / 2;
  AddCap(rings, 0.5f, 0, kHalf, cuts.rings / 2);
  AddCap(rings, -0.5f, kHalf, 2 * kHalf, cuts.rings / 2);
  return Lathe(rings, cuts.segments);
}

MeshData Cylinder(Cuts cuts) {
  return Lathe({{0, 0.5f, 0, 1},
                {0.5f, 0.5f, 0, 1},
                {0.5f, 0.5f, 1, 0},
                {0.5f, -0.5f, 1, 0},
                {0.5f, -0.5f, 0, -1},
                {0, -0.5f, 0, -1}},
               cuts.segments);
}

MeshData Plane() {
  MeshData data;
  AddFace(data, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 0});
  return data;
}

MeshData Quad() {
  MeshData data;
  AddFace(data, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, -1});
  return data;
}

}  // namespace

MeshData BuildMesh(PrimitiveMesh mesh, MeshDetail detail) {
  switch (mesh) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return Sphere(CutsFor(detail));
    case PrimitiveMesh::Capsule: return Capsule(CutsFor(detail));
    case PrimitiveMesh::Cylinder: return Cylinder(CutsFor(detail));
    case PrimitiveMesh::Plane: return Plane();
    case PrimitiveMesh::Quad: return Quad();
  }
  return Box();
}

}  // namespace engine::desktop
