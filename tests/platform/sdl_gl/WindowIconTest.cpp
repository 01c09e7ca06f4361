/*
 * Loads a window icon from three asset folders in turn and checks both the result and the text
 * written to the error stream.
 */
#include "platform/sdl_gl/WindowIcon.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl_gl/DesktopHost.h"
#include "tests/support/ScratchFolder.h"

namespace engine::desktop {
namespace {

// The shipped icon is set; an asset folder without one leaves the default in silence,
// and one whose icon is no picture says so.
TEST(WindowIcon, ComesFromTheAssetFolder) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const test::ScratchFolder folder;
  const std::filesystem::path bare = folder.Path() / "bare";
  const std::filesystem::path broken = folder.Path() / "broken";
  std::filesystem::create_directories(bare);
  std::filesystem::create_directories(broken / "icons");
  // Plain text makes the file present but undecodable, a different case from the bare folder,
  // where the file is missing.
  std::ofstream(broken / kWindowIcon) << "not a picture";

  SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  struct Case {
    std::filesystem::path assets;
    bool set;
    std::string message;
  };
  const std::vector<Case> cases = {
      {MOMSDAY_ASSET_DIR, true, ""},
      {bare, false, ""},
      {broken, false, "momsday: cannot read the window icon " + (broken / kWindowIcon).string() + ": "},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(SetWindowIcon(window, c.assets, err), c.set) << c.assets;
    // What follows the last colon is left open, so the comparison stops at the expected length.
    // For an empty expectation that compares nothing, and the check after it is what demands
    // silence.
    EXPECT_EQ(err.str().substr(0, c.message.size()), c.message) << err.str();
    EXPECT_EQ(err.str().empty(), c.message.empty()) << err.str();
  }
  SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace engine::desktop
