#include "platform/sdl_gl/ShadowCascade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine::desktop {
namespace {

const Vector3 kToLight = Vector3(0.4f, 0.8f, -0.45f).Normalized();
constexpr int kMapSize = 1024;

class ShadowCascadeTest : public testing::Test {
 protected:
  ShadowCascadeTest() {
    Screen::SetSize(1280, 720);
    camera_ = world_.CreateObject("Eye")->AddComponent<Camera>();
    camera_->SetFieldOfView(70);
  }

  // Where a world point falls in the map, in texels from its corner.
  static Vector3 InTexels(const ShadowCascade& cascade, Vector3 point) {
    return (cascade.light_view_projection.MultiplyPoint3x4(point) * 0.5f + Vector3{0.5f, 0.5f, 0.5f}) *
           static_cast<float>(kMapSize);
  }

  World world_;
  Camera* camera_ = nullptr;
};

// Every corner of the slice lies inside the map, side to side and in depth, for views
// looking level, down and up, near slices and far ones.
TEST_F(ShadowCascadeTest, TheMapHoldsTheWholeSlice) {
  struct Case {
    Vector3 degrees;
    float near, far;
  };
  for (const Case& c : {Case{{0, 0, 0}, 0.1f, 6}, Case{{60, 30, 0}, 0.1f, 6}, Case{{-40, 200, 0}, 6, 24},
                        Case{{89, 0, 0}, 3, 40}}) {
    camera_->GetTransform().SetPosition({2, 1.5f, -3});
    camera_->GetTransform().SetRotation(Quaternion::Euler(c.degrees));
    const ShadowCascade cascade = FitShadowCascade(*camera_, c.near, c.far, kToLight, kMapSize);
    for (const float depth : {c.near, c.far}) {
      for (const Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) {
        const Vector3 at = InTexels(cascade, camera_->ViewportToWorldPoint({corner.x, corner.y, depth}));
        for (const float texels : {at.x, at.y, at.z}) {
          EXPECT_GE(texels, 0) << c.degrees << " at depth " << depth;
          EXPECT_LE(texels, kMapSize) << c.degrees << " at depth " << depth;
        }
      }
    }
  }
}

// A shadow's edge stays put while the camera moves and turns: the map keeps its size,
// and a point of the world falls on the same spot of a texel however the map moved.
TEST_F(ShadowCascadeTest, TheMapMovesInWholeTexelsAndKeepsItsSize) {
  const Vector3 post{0.37f, 0.8f, 2.11f};
  camera_->GetTransform().SetPosition({0, 1.6f, -2});
  const ShadowCascade first = FitShadowCascade(*camera_, 0.1f, 6, kToLight, kMapSize);
  const Vector3 seen = InTexels(first, post);
  for (int step = 1; step <= 12; ++step) {
    const float s = static_cast<float>(step);
    camera_->GetTransform().SetPosition({0.013f * s, 1.6f + 0.007f * s, -2 + 0.021f * s});
    camera_->GetTransform().SetRotation(Quaternion::Euler(3 * s, 7 * s, 0));
    const ShadowCascade moved = FitShadowCascade(*camera_, 0.1f, 6, kToLight, kMapSize);
    EXPECT_EQ(moved.radius, first.radius);
    const Vector3 now = InTexels(moved, post);
    EXPECT_NEAR(now.x - std::round(now.x - seen.x), seen.x, 0.01f) << step;
    EXPECT_NEAR(now.y - std::round(now.y - seen.y), seen.y, 0.01f) << step;
  }
}

}  // namespace
}  // namespace engine::desktop
