// Each scene of the build list, drawn in the window from a script at the screen sizes
// of phones and desktops, landscape, portrait and 4:3: the picture is not blank, every
// text lies inside the screen, and the opaque panels and buttons that lie on top show
// their colours (their pictures' colours, tinted) where the UI layout puts them.

#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/GameRegistry.h"
#include "tests/support/TempFolder.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Services.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fade/ScreenFade.h"
#include "platform/sdl_gl/DesktopHost.h"
#include "platform/ui/Image.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITree.h"

namespace engine::desktop {
namespace {

struct ScreenSize {
  int width;
  int height;
};

constexpr ScreenSize kSizes[] = {{1280, 720}, {720, 1280}, {2340, 1080}, {2560, 1440}, {1024, 768}};

using Rgb = std::array<int, 3>;

struct Drawn {
  std::string path;
  ScreenRect rect;
  Color color;
  std::string sprite;
  ImageAspect aspect = ImageAspect::Stretch;
  float border = 0;
  Vector2 units{1, 1};
  bool text = false;
  bool centred = false;  // text in the middle of its rectangle, clear of its edges
};

// What one frame should show, taken from the world and not from the picture.
struct Layout {
  std::vector<Drawn> elements;  // in drawing order
  bool banner = false;
  bool interstitial = false;
  float fade = 0;
};

Layout Capture(World& world) {
  Layout layout;
  VisitElements(world, [&](const UIElement& element) {
    if (const Image* image = element.object->GetComponent<Image>(); image != nullptr && image->Enabled()) {
      const Color color = image->DrawnColor();
      if (color.a > 0) {
        layout.elements.push_back({element.object->Path(), element.placement.rect, color, image->sprite, image->aspect,
                                   image->border, element.placement.units});
      }
    }
    if (const Text* text = element.object->GetComponent<Text>(); text != nullptr && text->Enabled()) {
      const bool centred = text->alignment == TextAlignment::MiddleCenter;
      layout.elements.push_back(
          {element.object->Path(), element.placement.rect, {}, {}, ImageAspect::Stretch, 0, {1, 1}, true, centred});
    }
  });
  if (const auto* ads = dynamic_cast<const HouseAds*>(&Services::Get<Advertising>())) {
    layout.banner = ads->BannerVisible();
    layout.interstitial = ads->InterstitialVisible();
  }
  if (const ScreenFade* fade = world.FindObjectOfType<ScreenFade>()) layout.fade = fade->OverlayColor().a;
  return layout;
}

class Rgba {
 public:
  explicit Rgba(const std::filesystem::path& file) {
    // Four channels are forced so that alpha can always be read; stb_image fills in 255 for files
    // without it.
    pixels_ = stbi_load(file.string().c_str(), &width_, &height_, &channels_, 4);
  }
  ~Rgba() { stbi_image_free(pixels_); }
  Rgba(const Rgba&) = delete;
  Rgba& operator=(const Rgba&) = delete;

  bool Loaded() const { return pixels_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // x from the left, y from the top.
  std::array<int, 4> At(int x, int y) const {
    const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// The picture's pixel at a place on it, in fractions from its left and bottom.
std::array<int, 4> Texel(const Rgba& picture, Vector2 uv) {
  const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(picture.Width())), 0, picture.Width() - 1);
  const int y = std::clamp(static_cast<int>((1 - uv.y) * static_cast<float>(picture.Height())), 0, picture.Height() - 1);
  return picture.At(x, y);
}

// The rectangle the whole picture spans on the screen: the element's own when stretched;
// kept in proportion, centred on it, inside it (Fit) or around it (Cover).
ScreenRect PictureSpan(const Drawn& panel, const Rgba& picture) {
  if (panel.aspect == ImageAspect::Stretch) return panel.rect;
  const float picture_aspect = static_cast<float>(picture.Width()) / static_cast<float>(picture.Height());
  const bool by_height = (panel.rect.size.x / panel.rect.size.y > picture_aspect) == (panel.aspect == ImageAspect::Fit);
  const Vector2 size = by_height ? Vector2{panel.rect.size.y * picture_aspect, panel.rect.size.y}
                                 : Vector2{panel.rect.size.x, panel.rect.size.x / picture_aspect};
  return {panel.rect.Center() - size * 0.5f, size};
}

// Where a screen point falls on the panel's picture, its kept borders included.
Vector2 PictureUv(const Drawn& panel, const Rgba& picture, Vector2 point) {
  const Vector2 size{static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
  if (panel.aspect == ImageAspect::Stretch && panel.border > 0) {
    return NineSliceUv(panel.rect, size, panel.border, panel.units, point);
  }
  const ScreenRect span = PictureSpan(panel, picture);
  return {(point.x - span.min.x) / span.size.x, (point.y - span.min.y) / span.size.y};
}

// Whether the picture is one colour over the few screen pixels around the point: a
// drawn (filtered, shrunk) picture is only compared with its file where that holds.
bool FlatAround(const Drawn& panel, const Rgba& picture, Vector2 point) {
  const std::array<int, 4> centre = Texel(picture, PictureUv(panel, picture, point));
  for (const Vector2 step : {Vector2{-2, 0}, Vector2{2, 0}, Vector2{0, -2}, Vector2{0, 2}}) {
    const std::array<int, 4> near = Texel(picture, PictureUv(panel, picture, point + step));
    for (std::size_t c = 0; c < 4; ++c) {
      if (std::abs(near[c] - centre[c]) > 8) return false;
    }
  }
  return true;
}

// Errs towards covered: an image hides its whole rectangle even if translucent, and so does text
// that is not centred. Centred text hides only the middle of its rectangle, so a button's corners
// can still be sampled beneath its own label.
bool Covers(const Drawn& above, Vector2 point) {
  if (!above.rect.Contains(point)) return false;
  if (!above.text) return true;
  if (!above.centred) return true;
  const Vector2 inside{(point.x - above.rect.min.x) / above.rect.size.x,
                       (point.y - above.rect.min.y) / above.rect.size.y};
  return inside.x > 0.15f && inside.x < 0.85f && inside.y > 0.25f && inside.y < 0.75f;
}


class SceneScreenshotTest : public testing::TestWithParam<std::tuple<int, ScreenSize>> {};

TEST_P(SceneScreenshotTest, PanelsAndButtonsStandWhereTheLayoutPutsThem) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  game::RegisterGameTypes();
  const auto [scene, size] = GetParam();
  // The process's own, so that checkouts tested side by side never share it.
  const test::TempFolder scratch("momsday_scene_shot_" + std::to_string(scene) + "_" + std::to_string(size.width) +
                                 "x" + std::to_string(size.height) + "_" + std::to_string(getpid()));
  const std::filesystem::path& folder = scratch.Path();
  std::ofstream(folder / "run.scenario") << "frames 20\n";

  DesktopOptions options;
  options.screenshot = folder / "shot.png";
  options.game.scene_index = scene;
  options.game.script_file = folder / "run.scenario";
  options.game.save_dir = folder / "save";
  options.game.screen_width = size.width;
  options.game.screen_height = size.height;
  std::ostringstream out;
  std::ostringstream err;
  options.game.out = &out;
  options.game.err = &err;
  Layout layout;
  options.game.after_frame = [&](World& world) { layout = Capture(world); };
  ASSERT_EQ(DesktopHost(options).Run(), kExitOk) << err.str();

  const Rgba shot(options.screenshot);
  ASSERT_TRUE(shot.Loaded());
  const int width = shot.Width();
  const int height = shot.Height();
  ASSERT_EQ(width, size.width);
  ASSERT_EQ(height, size.height);
  // Screen points run up from the bottom; the picture's rows run down.
  auto at = [&](Vector2 point) {
    const std::array<int, 4> pixel = shot.At(static_cast<int>(point.x), height - 1 - static_cast<int>(point.y));
    return Rgb{pixel[0], pixel[1], pixel[2]};
  };

  std::map<Rgb, int> counts;
  for (int y = 0; y < height; y += 4) {
    for (int x = 0; x < width; x += 4) ++counts[at({static_cast<float>(x), static_cast<float>(y)})];
  }
  int most = 0;
  for (const auto& [color, count] : counts) most = std::max(most, count);
  const int samples = (width / 4) * (height / 4);
  EXPECT_LT(most, samples * 98 / 100) << "the picture is one colour";

  for (const Drawn& element : layout.elements) {
    if (!element.text) continue;
    const Vector2 low = element.rect.min;
    const Vector2 high = element.rect.Max();
    const bool inside = low.x >= -1 && low.y >= -1 && high.x <= static_cast<float>(width + 1) &&
                        high.y <= static_cast<float>(height + 1);
    EXPECT_TRUE(inside) << element.path << " reaches off the screen";
  }

  ASSERT_FALSE(layout.interstitial);
  ASSERT_EQ(layout.fade, 0.0f) << "the screen is still fading";
  const float banner = std::max(24.0f, static_cast<float>(height) * 0.08f);
  int checked = 0;
  for (std::size_t i = 0; i < layout.elements.size(); ++i) {
    const Drawn& panel = layout.elements[i];
    if (panel.text || panel.color.a < 0.999f || panel.rect.size.x < 12 || panel.rect.size.y < 12) continue;
    std::optional<Rgba> picture;
    ScreenRect span = panel.rect;
    if (!panel.sprite.empty()) {
      picture.emplace(std::filesystem::path(MOMSDAY_ASSET_DIR) / panel.sprite);
      ASSERT_TRUE(picture->Loaded()) << panel.sprite;
      span = PictureSpan(panel, *picture);
    }
    // A fitted picture leaves bare bands in its rectangle; a covering one is cut by it.
    const ScreenRect shown = panel.aspect == ImageAspect::Fit ? span : panel.rect;
    // Near the corners, clear of centred labels; the first that the picture fills and
    // nothing drawn later covers.
    for (const Vector2 fraction :
         {Vector2{0.92f, 0.15f}, Vector2{0.08f, 0.15f}, Vector2{0.92f, 0.85f}, Vector2{0.08f, 0.85f}}) {
      const Vector2 point = shown.min + Vector2{shown.size.x * fraction.x, shown.size.y * fraction.y};
      const bool on_screen = point.x >= 1 && point.y >= 1 && point.x < static_cast<float>(width - 1) &&
                             point.y < static_cast<float>(height - 1);
      if (!on_screen) continue;
      if (layout.banner && (point.y > static_cast<float>(height) - banner || point.y < banner)) continue;
      bool covered = false;
      for (std::size_t j = i + 1; j < layout.elements.size() && !covered; ++j) {
        covered = Covers(layout.elements[j], point);
      }
      if (covered) continue;
      std::array<int, 4> texel{255, 255, 255, 255};
      if (picture) {
        if (!FlatAround(panel, *picture, point)) continue;
        texel = Texel(*picture, PictureUv(panel, *picture, point));
      }
      if (texel[3] < 255) continue;
      const float tint[3] = {panel.color.r, panel.color.g, panel.color.b};
      const Rgb seen = at(point);
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(seen[c], std::lround(static_cast<float>(texel[c]) * tint[c]), picture ? 16 : 3)
            << panel.path << " at (" << point.x << ", " << point.y << ")";
      }
      ++checked;
      break;
    }
  }
  EXPECT_GE(checked, 2) << "too few panels on top to check the layout";
}

std::string ShotName(const testing::TestParamInfo<SceneScreenshotTest::ParamType>& param) {
  const ScreenSize size = std::get<1>(param.param);
  return "Scene" + std::to_string(std::get<0>(param.param)) + "_" + std::to_string(size.width) + "x" +
         std::to_string(size.height);
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneScreenshotTest,
                         testing::Combine(testing::Range(0, 5), testing::ValuesIn(kSizes)), ShotName);

}  // namespace
}  // namespace engine::desktop
