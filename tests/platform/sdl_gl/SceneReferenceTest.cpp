// Each scene of the build list, and the gameplay scene's rooms and garden with the hero in
// them, drawn in the window and compared with its reference picture (a fifth of the
// window's size, in references/): the mean colour of each cell of a coarse grid and the
// whole picture's brightness. That is blind to a driver's rounding and a font's
// smoothing, and sees a room gone dark, a character gone or shadows lost. After a change
// to the look that is meant, tools/update_references draws the references anew
// (MOMSDAY_UPDATE_REFERENCES=1 on this test).

#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "platform/sdl_gl/DesktopHost.h"
#include "tests/platform/sdl_gl/ScreenPicture.h"
#include "tests/support/TempFolder.h"

namespace engine::desktop {
namespace {

using Picture = test_pictures::ScreenPicture;
using test_pictures::ReadPicture;
using test_pictures::ShootScene;

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kShrink = 5;  // the reference is the window's size divided by this
constexpr int kColumns = 16;
constexpr int kRows = 9;
// Levels of 255: a cell's mean colour may move this far in any channel, the whole
// picture's mean brightness this far.
constexpr double kCellTolerance = 24;
constexpr double kBrightnessTolerance = 8;

const std::filesystem::path kReferences = std::filesystem::path(MOMSDAY_TEST_DIR) / "platform/sdl_gl/references";

struct View {
  const char* name;
  int scene;
  const char* script;
};

// The instruction card confirmed, the hero stands in the shipped house.
const View kViews[] = {
    {"Splash", 0, "frames 20\n"},
    {"MainMenu", 1, "frames 20\n"},
    {"MomSelection", 2, "frames 30\n"},
    {"LevelSelection", 3, "frames 20\n"},
    {"Gameplay", 4, "frames 20\n"},
    {"GameplayBedroom", 4, "frames 3\nclick path:Canvas/InstructionPanel/Card/OkButton\nframes 30\n"},
    {"GameplayKitchen", 4,
     "set record:GameManager GameManager.CurrentLevel 2\nload 4\nframes 3\n"
     "click path:Canvas/InstructionPanel/Card/OkButton\nplace tag:Player 2.2 0 5.4\nframes 40\n"},
    {"GameplayGarden", 4,
     "set record:GameManager GameManager.CurrentLevel 9\nload 4\nframes 3\n"
     "click path:Canvas/InstructionPanel/Card/OkButton\nplace tag:Player 4 0 17.5\nframes 40\n"},
};

void PrintTo(const View& view, std::ostream* out) { *out << view.name; }

// An RGB picture, rows from the top.
// Each block of kShrink by kShrink pixels as its mean.
Picture Shrink(const Picture& full) {
  Picture small{full.width / kShrink, full.height / kShrink, {}};
  small.rgb.reserve(static_cast<std::size_t>(small.width) * small.height * 3);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < kShrink; ++dy) {
          for (int dx = 0; dx < kShrink; ++dx) sum += full.At(x * kShrink + dx, y * kShrink + dy)[c];
        }
        small.rgb.push_back(static_cast<unsigned char>((sum + kShrink * kShrink / 2) / (kShrink * kShrink)));
      }
    }
  }
  return small;
}

using Mean = std::array<double, 3>;

Mean CellMean(const Picture& picture, int column, int row) {
  const int x0 = column * picture.width / kColumns, x1 = (column + 1) * picture.width / kColumns;
  const int y0 = row * picture.height / kRows, y1 = (row + 1) * picture.height / kRows;
  Mean sum{};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      for (std::size_t c = 0; c < 3; ++c) sum[c] += picture.At(x, y)[c];
    }
  }
  const double count = static_cast<double>((x1 - x0) * (y1 - y0));
  return {sum[0] / count, sum[1] / count, sum[2] / count};
}

double Brightness(const Picture& picture) {
  double sum = 0;
  for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
    sum += 0.2126 * picture.rgb[i] + 0.7152 * picture.rgb[i + 1] + 0.0722 * picture.rgb[i + 2];
  }
  return sum / static_cast<double>(picture.rgb.size() / 3);
}

std::string Written(const Mean& mean) {
  std::ostringstream out;
  out << "[" << std::lround(mean[0]) << ", " << std::lround(mean[1]) << ", " << std::lround(mean[2]) << "]";
  return out.str();
}

bool Write(const std::filesystem::path& file, const Picture& picture) {
  std::filesystem::create_directories(file.parent_path());
  return stbi_write_png(file.string().c_str(), picture.width, picture.height, 3, picture.rgb.data(),
                        picture.width * 3) != 0;
}

class SceneReference : public testing::TestWithParam<View> {};

TEST_P(SceneReference, LooksAsItsReferencePicture) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  game::RegisterGameTypes();
  const View& view = GetParam();
  const test::TempFolder scratch(std::string("momsday_reference_") + view.name + "_" + std::to_string(getpid()));
  std::string errors;
  ASSERT_EQ(ShootScene(scratch.Path(), view.scene, view.script, kWidth, kHeight, errors), kExitOk) << errors;
  const Picture full = ReadPicture(scratch.Path() / "shot.png");
  ASSERT_EQ(full.width, kWidth);
  ASSERT_EQ(full.height, kHeight);
  const Picture drawn = Shrink(full);

  const std::filesystem::path reference_file = kReferences / (std::string(view.name) + ".png");
  if (std::getenv("MOMSDAY_UPDATE_REFERENCES") != nullptr) {
    ASSERT_TRUE(Write(reference_file, drawn)) << "cannot write " << reference_file;
    return;
  }
  const std::string regenerate =
      "\nIf the new look is meant, draw the references anew with tools/update_references (CONTRIBUTING.md).";
  const Picture reference = ReadPicture(reference_file);
  ASSERT_TRUE(reference.Loaded()) << view.name << ": no reference picture " << reference_file << regenerate;
  ASSERT_EQ(reference.width, drawn.width) << view.name << ": the reference has another size" << regenerate;
  ASSERT_EQ(reference.height, drawn.height) << view.name << ": the reference has another size" << regenerate;

  std::ostringstream cells;
  int differing = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Mean seen = CellMean(drawn, column, row);
      const Mean wanted = CellMean(reference, column, row);
      double off = 0;
      for (std::size_t c = 0; c < 3; ++c) off = std::max(off, std::fabs(seen[c] - wanted[c]));
      if (off <= kCellTolerance) continue;
      ++differing;
      cells << "\n  cell (" << column << ", " << row << ") " << Written(seen) << ", the reference "
            << Written(wanted);
    }
  }
  const double brightness = Brightness(drawn);
  const double wanted_brightness = Brightness(reference);
  const bool dimmer = std::fabs(brightness - wanted_brightness) > kBrightnessTolerance;
  if (differing == 0 && !dimmer) return;
  // Kept, to be looked at beside the reference.
  const std::filesystem::path kept =
      std::filesystem::temp_directory_path() / "momsday_scene_pictures" / reference_file.filename();
  Write(kept, drawn);
  ADD_FAILURE() << view.name << " (scene " << view.scene << ") differs from " << reference_file << ": " << differing
                << " of " << kColumns * kRows << " cells (column, row from the top left, of a " << kColumns << " by "
                << kRows << " grid) by more than " << kCellTolerance << " levels in their mean colour" << cells.str()
                << "\n  brightness " << std::lround(brightness) << ", the reference "
                << std::lround(wanted_brightness) << (dimmer ? " (too far off)" : "") << "\nThis run's picture: "
                << kept << regenerate;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReference, testing::ValuesIn(kViews),
                         [](const testing::TestParamInfo<View>& view) { return std::string(view.param.name); });

}  // namespace
}  // namespace engine::desktop
