#include "platform/sdl_gl/DesktopHost.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <filesystem>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace engine::desktop {
namespace {

// Needs a display (Xvfb will do); skips without one, as on CI.
TEST(DesktopHostTest, ScreenshotShowsABoxInFrontOfTheCamera) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "momsday_desktop_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path picture = folder / "box.png";
  std::filesystem::remove(picture);

  DesktopOptions options;
  options.screenshot = picture;
  options.game.scene_index.reset();
  options.game.frames = 2;
  options.game.screen_width = 320;
  options.game.screen_height = 200;
  std::ostringstream err;
  options.game.err = &err;
  options.game.setup = [](World& world) {
    GameObject* eye = world.CreateObject("Eye");
    eye->AddComponent<Camera>();
    eye->GetTransform().SetPosition({0, 0, -3});
    GameObject* box = world.CreateObject("Box");
    box->AddComponent<MeshRenderer>();
  };
  ASSERT_EQ(DesktopHost(options).Run(), kExitOk) << err.str();

  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(picture.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  // The white box fills the middle; the corners show the clear colour.
  const std::array<int, 3> centre = at(width / 2, height / 2);
  const std::array<int, 3> corner = at(2, 2);
  EXPECT_NE(centre, corner);
  EXPECT_GT(centre[0] + centre[1] + centre[2], corner[0] + corner[1] + corner[2]);
  EXPECT_EQ(corner, at(width - 3, height - 3));
  stbi_image_free(pixels);
}

}  // namespace
}  // namespace engine::desktop
