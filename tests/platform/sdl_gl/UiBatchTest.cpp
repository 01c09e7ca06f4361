#include "platform/sdl_gl/UiBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::desktop {
namespace {

struct Quad {
  UiFill fill;
  std::uint32_t texture;
};

struct ExpectedRun {
  UiShader shader;
  std::uint32_t texture;
  std::size_t first_quad;
  std::size_t quads;
};

// Runs keep the drawing order, so a picture drawn after text of another atlas starts a
// new run even when an earlier run holds its texture.
TEST(UiBatchTest, RunsBreakOnlyWhereTheShaderOrTheTextureMustChange) {
  constexpr std::uint32_t kPicture = 7;
  constexpr std::uint32_t kAtlas = 9;
  constexpr UiShader kPlain = UiShader::Plain;
  constexpr UiShader kShape = UiShader::Shape;
  constexpr UiShader kTextured = UiShader::Textured;
  const struct {
    const char* name;
    std::vector<Quad> quads;
    std::vector<ExpectedRun> runs;
  } cases[] = {
      {"nothing", {}, {}},
      {"plain quads", {{UiFill::Plain, 0}, {UiFill::Plain, 0}}, {{kPlain, 0, 0, 2}}},
      {"discs and rings", {{UiFill::Disc, 0}, {UiFill::Ring, 0}, {UiFill::Disc, 0}}, {{kShape, 0, 0, 3}}},
      {"each kind of fill in turn",
       {{UiFill::Plain, 0}, {UiFill::Ring, 0}, {UiFill::Textured, kPicture}, {UiFill::Plain, 0}},
       {{kPlain, 0, 0, 1}, {kShape, 0, 1, 1}, {kTextured, kPicture, 2, 1}, {kPlain, 0, 3, 1}}},
      {"text between two pictures",
       {{UiFill::Textured, kPicture}, {UiFill::Textured, kAtlas}, {UiFill::Textured, kAtlas},
        {UiFill::Textured, kPicture}},
       {{kTextured, kPicture, 0, 1}, {kTextured, kAtlas, 1, 2}, {kTextured, kPicture, 3, 1}}},
      {"textures given with fills that sample none", {{UiFill::Plain, kAtlas}, {UiFill::Plain, kPicture}},
       {{kPlain, 0, 0, 2}}},
  };
  for (const auto& c : cases) {
    UiBatch batch;  // as a frame finds it, after an earlier one
    batch.Add({0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::White(), UiFill::Textured, 3);
    batch.Clear();
    for (const Quad& quad : c.quads) batch.Add({0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::White(), quad.fill, quad.texture);
    EXPECT_EQ(batch.Vertices().size(), 6 * c.quads.size()) << c.name;
    ASSERT_EQ(batch.Runs().size(), c.runs.size()) << c.name;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      const UiRun& run = batch.Runs()[i];
      EXPECT_EQ(run.shader, c.runs[i].shader) << c.name << ", run " << i;
      EXPECT_EQ(run.texture, c.runs[i].texture) << c.name << ", run " << i;
      EXPECT_EQ(run.first, 6 * c.runs[i].first_quad) << c.name << ", run " << i;
      EXPECT_EQ(run.count, 6 * c.runs[i].quads) << c.name << ", run " << i;
    }
  }
}

// Two triangles that cover the quad, texture coordinates running linearly from one
// corner to the other (here upside down, as pictures are laid), every vertex carrying
// the quad's colour and fill.
TEST(UiBatchTest, AQuadIsTwoTrianglesCoveringItsCorners) {
  const Vector2 a{-1, -0.5f};
  const Vector2 b{0.5f, 1};
  const Color color{0.2f, 0.4f, 0.6f, 0.8f};
  UiBatch batch;
  batch.Add(a, b, {0, 1}, {1, 0}, color, UiFill::Ring);
  const std::vector<UiVertex>& vertices = batch.Vertices();
  ASSERT_EQ(vertices.size(), 6u);
  // Points off both diagonals, each inside exactly one of the triangles.
  auto inside = [](const UiVertex* t, Vector2 p) {
    auto side = [p](const UiVertex& from, const UiVertex& to) {
      return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    };
    const float s0 = side(t[0], t[1]);
    const float s1 = side(t[1], t[2]);
    const float s2 = side(t[2], t[0]);
    return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
  };
  for (const Vector2 fraction : {Vector2{0.2f, 0.3f}, Vector2{0.3f, 0.2f}, Vector2{0.8f, 0.7f}, Vector2{0.7f, 0.8f},
                                 Vector2{0.2f, 0.7f}, Vector2{0.3f, 0.8f}, Vector2{0.8f, 0.3f}, Vector2{0.7f, 0.2f}}) {
    const Vector2 point{a.x + (b.x - a.x) * fraction.x, a.y + (b.y - a.y) * fraction.y};
    EXPECT_EQ(inside(&vertices[0], point) + inside(&vertices[3], point), 1) << fraction.x << ", " << fraction.y;
  }
  for (const UiVertex& vertex : vertices) {
    EXPECT_TRUE(vertex.x == a.x || vertex.x == b.x);
    EXPECT_TRUE(vertex.y == a.y || vertex.y == b.y);
    EXPECT_EQ(vertex.u, vertex.x == a.x ? 0 : 1);
    EXPECT_EQ(vertex.v, vertex.y == a.y ? 1 : 0);
    EXPECT_EQ(vertex.color.r, color.r);
    EXPECT_EQ(vertex.color.a, color.a);
    EXPECT_EQ(vertex.fill, UiFill::Ring);
  }
}

}  // namespace
}  // namespace engine::desktop
