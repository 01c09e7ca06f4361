// Light, shadow, smoothing, fog and sky as the window draws them: small worlds built for
// each check, and the gameplay scene seen the ways the player's camera can turn.

#include "platform/sdl_gl/GlRenderer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/sdl_gl/DesktopHost.h"
#include "tests/platform/sdl_gl/ScreenPicture.h"
#include "tests/support/TempFolder.h"

namespace engine::desktop {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
const Vector3 kToLight = Vector3(0.4f, 0.8f, -0.45f).Normalized();

// A drawn picture's brightness (luma, 0 to 255) at each pixel, rows from the top.
class Luma {
 public:
  explicit Luma(const std::filesystem::path& file) {
    const test_pictures::ScreenPicture picture = test_pictures::ReadPicture(file);
    width_ = picture.width;
    height_ = picture.height;
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
      const unsigned char* p = &picture.rgb[i];
      values_.push_back(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
      rgb_.push_back({p[0], p[1], p[2]});
    }
  }

  bool Loaded() const { return !values_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  float At(int x, int y) const { return values_[Index(x, y)]; }
  std::array<int, 3> Rgb(int x, int y) const { return rgb_[Index(x, y)]; }
  float Mean() const {
    float sum = 0;
    for (const float value : values_) sum += value;
    return sum / static_cast<float>(values_.size());
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0, height_ = 0;
  std::vector<float> values_;
  std::vector<std::array<int, 3>> rgb_;
};

// One frame of the world `setup` builds, drawn at kWidth × kHeight.
std::optional<Luma> Draw(const std::string& name, const std::function<void(World&)>& setup) {
  const test::TempFolder scratch("momsday_light_" + name + "_" + std::to_string(getpid()));
  DesktopOptions options;
  options.screenshot = scratch.Path() / "shot.png";
  options.game.scene_index.reset();
  options.game.frames = 2;
  options.game.screen_width = kWidth;
  options.game.screen_height = kHeight;
  std::ostringstream err;
  options.game.err = &err;
  options.game.setup = setup;
  if (DesktopHost(options).Run() != kExitOk) {
    ADD_FAILURE() << err.str();
    return std::nullopt;
  }
  Luma shot(options.screenshot);
  if (!shot.Loaded()) return std::nullopt;
  return shot;
}

GameObject& Place(World& world, const std::string& name, Vector3 position, Vector3 degrees, Vector3 scale) {
  GameObject& object = *world.CreateObject(name);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetRotation(Quaternion::Euler(degrees));
  object.GetTransform().SetLocalScale(scale);
  return object;
}

// A square slab held up in the sun throws its shadow on white ground; the camera looks
// straight down at the middle of one of the shadow's edges, which runs at 30 degrees to
// the picture's columns. Row by row the edge is a soft ramp from lit ground to shadow,
// and where it crosses half way lies on a straight line: no steps of the shadow map's
// texels, no second edge beside it.
TEST(GlRenderer, AShadowHasASoftStraightEdge) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  constexpr float kSlabHeight = 1.5f;
  const Quaternion turn = Quaternion::Euler(0, 30, 0);
  const Vector3 shadow = Vector3{0, kSlabHeight, 0} - kToLight * (kSlabHeight / kToLight.y);
  const Vector3 edge = Vector3{shadow.x, 0, shadow.z} + turn * Vector3::Right() * 0.5f;
  const std::optional<Luma> shot = Draw("edge", [&](World& world) {
    Place(world, "Ground", {0, 0, 0}, {}, {2, 1, 2}).AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Plane;
    Place(world, "Slab", {0, kSlabHeight, 0}, {0, 30, 0}, {1, 0.05f, 1}).AddComponent<MeshRenderer>();
    Place(world, "Eye", edge + Vector3{0, 0.8f, 0}, {90, 0, 0}, {1, 1, 1}).AddComponent<Camera>();
  });
  ASSERT_TRUE(shot);

  std::vector<float> rows, crossings;
  for (int y = kHeight / 3; y < kHeight * 2 / 3; ++y) {
    float lit = 0, dark = 255;
    for (int x = 0; x < kWidth; ++x) {
      lit = std::max(lit, shot->At(x, y));
      dark = std::min(dark, shot->At(x, y));
    }
    ASSERT_GT(lit - dark, 40) << "no shadow in row " << y;
    // Where the row passes 10%, 50% and 90% of the way from lit to dark, first time each.
    auto first_past = [&](float share) {
      const float level = lit - share * (lit - dark);
      for (int x = 1; x < kWidth; ++x) {
        const float a = shot->At(x - 1, y), b = shot->At(x, y);
        if ((a - level) * (b - level) <= 0 && a != b) return static_cast<float>(x - 1) + (a - level) / (a - b);
      }
      return -1.0f;
    };
    const float start = first_past(0.1f), middle = first_past(0.5f), end = first_past(0.9f);
    ASSERT_GE(start, 0) << "row " << y;
    const float ramp = std::abs(end - start);
    EXPECT_GE(ramp, 2) << "a hard edge in row " << y;
    EXPECT_LE(ramp, 40) << "a doubled or smeared edge in row " << y;
    rows.push_back(static_cast<float>(y));
    crossings.push_back(middle);
  }
  // The straight line that fits the crossings best, and how far they stray from it.
  const float n = static_cast<float>(rows.size());
  float sy = 0, sx = 0, syy = 0, syx = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    sy += rows[i];
    sx += crossings[i];
    syy += rows[i] * rows[i];
    syx += rows[i] * crossings[i];
  }
  const float slope = (n * syx - sy * sx) / (n * syy - sy * sy);
  const float offset = (sx - slope * sy) / n;
  float worst = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    worst = std::max(worst, std::abs(crossings[i] - (offset + slope * rows[i])));
  }
  EXPECT_NEAR(std::abs(slope), std::tan(30 * 3.14159265f / 180), 0.05f);
  // A texel of the near shadow map covers about 3 pixels here.
  EXPECT_LT(worst, 2.0f) << "the edge steps";
}

// A box's dark side against the sky, its edges slanted: along them lie pixels between
// the two, where without smoothing there would be only the one or the other.
TEST(GlRenderer, SlantedEdgesAreSmoothed) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const std::optional<Luma> shot = Draw("edges", [](World& world) {
    // Looking back towards -z, the box shows its side the sun does not reach.
    Place(world, "Eye", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}).AddComponent<Camera>();
    Place(world, "Box", {0, 0, -4}, {0, 0, 20}, {1.5f, 1.5f, 1.5f}).AddComponent<MeshRenderer>();
  });
  ASSERT_TRUE(shot);
  const float box = shot->At(kWidth / 2, kHeight / 2);
  const float sky = shot->At(5, kHeight / 2);
  ASSERT_GT(sky - box, 60);
  int smoothed = 0, rows = 0;
  for (int y = kHeight / 3; y < kHeight * 2 / 3; ++y) {
    ++rows;
    for (int x = 0; x < kWidth / 2; ++x) {
      const float value = shot->At(x, y);
      if (value > box + 0.2f * (sky - box) && value < sky - 0.2f * (sky - box)) {
        ++smoothed;
        break;
      }
    }
  }
  EXPECT_GT(smoothed, rows / 2);
}

// Closed shapes are drawn without their far sides, so a wrong winding would show a
// shape's inside: its far side, which faces away from the sun. Each one, plain and
// mirrored, shows its sunlit near side, lit about as a quad (both of whose sides show).
TEST(GlRenderer, ClosedShapesShowTheirNearSidePlainOrMirrored) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  constexpr std::array<PrimitiveMesh, 5> kMeshes = {PrimitiveMesh::Quad, PrimitiveMesh::Box, PrimitiveMesh::Sphere,
                                                    PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder};
  constexpr float kDistance = 8, kSpacing = 1.5f, kRow = 0.9f;
  auto column_x = [&](std::size_t i) { return (static_cast<float>(i) - 2) * kSpacing; };
  const std::optional<Luma> shot = Draw("closed", [&](World& world) {
    // Looking along +z, the shapes' near sides face the sun, which shines from -z.
    Place(world, "Eye", {0, 0, 0}, {}, {1, 1, 1}).AddComponent<Camera>();
    for (std::size_t i = 0; i < kMeshes.size(); ++i) {
      for (const float mirror : {1.0f, -1.0f}) {
        Place(world, "Shape", {column_x(i), mirror * kRow, kDistance}, {}, {0.7f * mirror, 0.7f, 0.7f})
            .AddComponent<MeshRenderer>()
            ->mesh = kMeshes[i];
      }
    }
  });
  ASSERT_TRUE(shot);
  const float tan_y = std::tan(30 * 3.14159265f / 180);
  const float tan_x = tan_y * static_cast<float>(kWidth) / static_cast<float>(kHeight);
  auto centre_of = [&](std::size_t i, float mirror) {
    const int x = static_cast<int>(kWidth * 0.5f * (1 + column_x(i) / kDistance / tan_x));
    const int y = static_cast<int>(kHeight * 0.5f * (1 - mirror * kRow / kDistance / tan_y));
    return shot->At(x, y);
  };
  // The far side's inside has the sky's and the ground's light alone, about 0.6 of the
  // sunlit side's; the curved sides' normals at the centre turn a little off the quad's.
  for (const float mirror : {1.0f, -1.0f}) {
    const float quad = centre_of(0, mirror);
    for (std::size_t i = 1; i < kMeshes.size(); ++i) {
      EXPECT_GT(centre_of(i, mirror), quad * 0.75f) << "mesh " << i << (mirror < 0 ? ", mirrored" : "");
    }
  }
}

// A wall far past the fog's end is the colour the sky has at the horizon, so the far
// garden fades into the sky without a seam; overhead the sky is a deeper blue.
TEST(GlRenderer, FarShapesFadeIntoTheSkyAtTheHorizon) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const std::optional<Luma> shot = Draw("horizon", [](World& world) {
    Place(world, "Eye", {0, 1.6f, 0}, {}, {1, 1, 1}).AddComponent<Camera>();
    Place(world, "Wall", {-60, 1.6f, 110}, {}, {80, 20, 1}).AddComponent<MeshRenderer>();
  });
  ASSERT_TRUE(shot);
  const std::array<int, 3> wall = shot->Rgb(kWidth / 8, kHeight / 2);
  const std::array<int, 3> horizon = shot->Rgb(kWidth * 7 / 8, kHeight / 2);
  const std::array<int, 3> overhead = shot->Rgb(kWidth * 7 / 8, 2);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(wall[c], horizon[c], 3) << c;
  EXPECT_GT(overhead[2] - overhead[0], horizon[2] - horizon[0] + 20);
}

// The gameplay scene's room as the player's camera sees it: drawn from the start view,
// zoomed out, pitched down and looking up, it keeps about its light (no roof or shadow
// map turns it dark).
TEST(GlRenderer, TheRoomKeepsItsLightHoweverTheCameraTurns) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  game::RegisterGameTypes();
  struct View {
    const char* name;
    std::vector<std::string> moves;
  };
  const std::vector<View> views = {
      {"start", {}},
      {"zoomed_out", {"scroll -1", "scroll -1", "scroll -1", "scroll -1"}},
      {"pitched_down", {"scroll -1", "scroll -1", "scroll -1", "scroll -1", "mouse 0 -3", "mouse 0 -3", "mouse 0 -3",
                        "mouse 0 -3"}},
      {"looking_up", {"mouse 0 3", "mouse 0 3"}},
  };
  std::optional<float> start;
  for (const View& view : views) {
    const test::TempFolder scratch(std::string("momsday_light_room_") + view.name + "_" + std::to_string(getpid()));
    std::ostringstream script;
    script << "frames 2\nclick path:Canvas/InstructionPanel/Card/OkButton\nframes 2\n"
              "click path:Levels/Level1/Tutorial/MsgPanel/Message1/OkButton\nframes 2\n";
    for (const std::string& move : view.moves) script << move << "\nframes 1\n";
    script << "frames 60\n";
    std::string errors;
    ASSERT_EQ(test_pictures::ShootScene(scratch.Path(), 4, script.str(), kWidth, kHeight, errors), kExitOk) << errors;
    const Luma shot(scratch.Path() / "shot.png");
    ASSERT_TRUE(shot.Loaded());
    if (!start) start = shot.Mean();
    EXPECT_GT(shot.Mean(), *start * 0.8f) << view.name;
  }
}

}  // namespace
}  // namespace engine::desktop
