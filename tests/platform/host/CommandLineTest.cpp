/*
 * Passes argument lists to ParseCommandLine and checks either the parsed options or the exact
 * error text. An empty error means success, so the tests assert it before they read any option.
 * The last two tests cover the folders chosen by default: DefaultSaveDir works from two base
 * paths, and DefaultAssetRoot looks at a folder tree that the test lays out on disk.
 */
#include "platform/host/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

TEST(CommandLine, DefaultsToSceneZeroAtSixtyFramesASecondWithTheDemo) {
  const ParsedCommandLine parsed = ParseCommandLine({});
  ASSERT_EQ(parsed.error, "");
  const RunOptions& options = parsed.command.options;
  EXPECT_FALSE(parsed.command.headless);
  EXPECT_FALSE(parsed.command.validate);
  // Neither limit reads as set when none was given; the two exclude each other on the command
  // line.
  EXPECT_FALSE(options.frames);
  EXPECT_FALSE(options.seconds);
  EXPECT_DOUBLE_EQ(options.frame_seconds, 1.0 / 60);
  EXPECT_EQ(options.scene_index, 0);
  EXPECT_TRUE(options.scene_file.empty());
  EXPECT_TRUE(options.script_file.empty());
  EXPECT_TRUE(options.trace_file.empty());
  EXPECT_EQ(options.seed, 0u);
  EXPECT_EQ(options.asset_root, std::filesystem::path(MOMSDAY_ASSET_DIR));
  EXPECT_EQ(options.save_dir, std::filesystem::path()) << "each host picks its own";
  EXPECT_EQ(options.screen_width, 1280);
  EXPECT_EQ(options.screen_height, 720);
}

TEST(CommandLine, ReadsEveryOptionWithItsValueNextOrAfterEquals) {
  // Both spellings are mixed in one call. The script name keeps its space because the arguments
  // arrive already split. The seed is 2^64 - 1, the largest unsigned 64-bit value, which a signed
  // or floating-point conversion would not keep.
  const ParsedCommandLine parsed =
      ParseCommandLine({"--headless", "--frames", "10", "--dt=0.02", "--scene", "3", "--script", "a b.scenario",
                        "--trace=t.jsonl", "--seed", "18446744073709551615", "--save-dir", "saves", "--assets", "art"});
  ASSERT_EQ(parsed.error, "");
  const RunOptions& options = parsed.command.options;
  EXPECT_TRUE(parsed.command.headless);
  EXPECT_EQ(options.frames, 10);
  EXPECT_DOUBLE_EQ(options.frame_seconds, 0.02);
  EXPECT_EQ(options.scene_index, 3);
  EXPECT_EQ(options.script_file, "a b.scenario");
  EXPECT_EQ(options.trace_file, "t.jsonl");
  EXPECT_EQ(options.seed, 18446744073709551615u);
  EXPECT_EQ(options.save_dir, "saves");
  EXPECT_EQ(options.asset_root, "art");

  // A second call is needed because --seconds excludes --frames, and --scene-file excludes
  // --scene, both of which the first call uses.
  const ParsedCommandLine other =
      ParseCommandLine({"--seconds", "2.5", "--scene-file", "s.json", "--validate", "-h", "--version"});
  ASSERT_EQ(other.error, "");
  EXPECT_EQ(other.command.options.seconds, 2.5);
  EXPECT_EQ(other.command.options.scene_file, "s.json");
  EXPECT_TRUE(other.command.validate);
  EXPECT_TRUE(other.command.help);
  EXPECT_TRUE(other.command.version);

  // Width and height are the default 1280x720 turned round, so an ignored option or a swapped pair
  // would both show.
  const ParsedCommandLine sized = ParseCommandLine({"--size=720x1280"});
  ASSERT_EQ(sized.error, "");
  EXPECT_EQ(sized.command.options.screen_width, 720);
  EXPECT_EQ(sized.command.options.screen_height, 1280);
}

TEST(CommandLine, RefusesWhatItCannotRun) {
  // Each case pairs the arguments with the full message. "--script=" counts as having no value,
  // while the "-1" after --frames is taken as its value, not as another option, and is refused for
  // its range. "nan" is refused although number parsers commonly accept it. For --dt, 0 lies on
  // the excluded lower bound and 0.5 is above 1/3. "1280x720x2" shows that text left over after a
  // valid size is not dropped.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frames"}, "--frames needs a value"},
      {{"--script="}, "--script needs a value"},
      {{"--frames", "-1"}, "--frames needs a whole number of 0 or more"},
      {{"--frames", "ten"}, "--frames needs a whole number of 0 or more"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds, 0 or more"},
      {{"--dt", "0"}, "--dt needs a frame time above 0 s and at most 1/3 s"},
      {{"--dt", "0.5"}, "--dt needs a frame time above 0 s and at most 1/3 s"},
      {{"--scene", "-2"}, "--scene needs a scene index of 0 or more"},
      {{"--seed", "-3"}, "--seed needs a whole number of 0 or more"},
      {{"--frames", "1", "--seconds", "1"}, "--frames and --seconds exclude each other"},
      {{"--scene", "1", "--scene-file", "a.json"}, "--scene and --scene-file exclude each other"},
      {{"--fast"}, "unknown option --fast"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window, which --headless has not"},
      {{"--size", "1280"}, "--size needs a screen size WxH in pixels, such as 1280x720"},
      {{"--size", "0x720"}, "--size needs a screen size WxH in pixels, such as 1280x720"},
      {{"--size", "1280x720x2"}, "--size needs a screen size WxH in pixels, such as 1280x720"},
      {{"demo.scenario"}, "unexpected argument \"demo.scenario\""},
  };
  // The first argument labels a failure, so a case needs at least one argument.
  for (const auto& [args, error] : cases) EXPECT_EQ(ParseCommandLine(args).error, error) << args.front();
}

TEST(CommandLine, SaveDirFollowsTheDataFolderConvention) {
  // An absolute first path wins over the home folder.
  EXPECT_EQ(DefaultSaveDir("/data/home", "/home/mom"), std::filesystem::path("/data/home/momsday"));
  // A relative first path is passed over just like the empty one below, and the folder is then
  // built under the home folder.
  EXPECT_EQ(DefaultSaveDir("relative/data", "/home/mom"), std::filesystem::path("/home/mom/.local/share/momsday"));
  EXPECT_EQ(DefaultSaveDir("", "/home/mom"), std::filesystem::path("/home/mom/.local/share/momsday"));
  // With neither base there is nothing to build on, so the result is a relative path, which
  // depends on the working directory.
  EXPECT_EQ(DefaultSaveDir(nullptr, nullptr), std::filesystem::path("momsday-data"));
}

// An installed game's executable finds the assets installed beside it; one run from its
// build has none there and takes the source tree's.
TEST(CommandLine, AssetRootIsTheInstalledOneWhenItHoldsABuildList) {
  const test::ScratchFolder folder;
  const std::filesystem::path root = folder.Path();
  std::filesystem::create_directories(root / "usr/bin");
  std::filesystem::create_directories(root / "usr/share/momsday");
  // The content is only an empty list: the presence of a regular file decides the choice, not what
  // it holds.
  std::ofstream(root / "usr/share/momsday/build.json") << "[]";
  std::filesystem::create_directories(root / "opt/bin");
  std::filesystem::create_directories(root / "opt/share/momsday/build.json");  // a folder, not a build list
  std::filesystem::create_directories(root / "build");
  // This folder is never created; the fallback is returned as given, without a look at the disk.
  const std::filesystem::path source = "/src/momsday/assets";
  // The first executable has a build list under the share folder next to its bin folder. The
  // second finds a directory of that name, which a bare existence check would wrongly accept. The
  // third has no share folder, and the empty path gives no place to search from.
  const std::vector<std::pair<std::filesystem::path, std::filesystem::path>> cases = {
      {root / "usr/bin/momsday", root / "usr/share/momsday"},
      {root / "opt/bin/momsday", source},
      {root / "build/momsday", source},
      {"", source},
  };
  for (const auto& [executable, expected] : cases) {
    EXPECT_EQ(DefaultAssetRoot(executable, source), expected) << executable;
  }
}

}  // namespace
}  // namespace engine
