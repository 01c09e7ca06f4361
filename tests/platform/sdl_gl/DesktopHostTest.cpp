#include "platform/sdl_gl/DesktopHost.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/render/Renderer.h"

namespace engine::desktop {
namespace {

using Rgb = std::array<int, 3>;

// Owns the buffer that stb_image allocates and frees it once. Copying is deleted because two
// copies would free the same pixels. Check Loaded before calling At: a failed load leaves pixels_
// null.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    // The last argument asks for three channels whatever the file holds, while channels_ receives
    // the file's own count. The stride in At is therefore 3, not channels_.
    pixels_ = stbi_load(file.string().c_str(), &width_, &height_, &channels_, 3);
  }
  ~Picture() { stbi_image_free(pixels_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Loaded() const { return pixels_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // x from the left, y from the top.
  Rgb At(int x, int y) const {
    // Rows are packed without padding, top row first. In a picture 320 wide, At(2, 2) reads from
    // byte (2 * 320 + 2) * 3 = 1926. There is no bounds check, so callers must stay inside Width
    // and Height.
    const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Empties the folder as well as creating it, so a picture left by an earlier run cannot satisfy a
// check in this one. The same name gives the same path: a second call wipes what the first one
// held.
std::filesystem::path Folder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("momsday_desktop_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // host opens the file. Binary mode keeps the newlines as written.
  std::ofstream(file, std::ios::binary) << text;
}

TEST(DesktopHostTest, ScreenshotShowsABoxInFrontOfTheCamera) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const std::filesystem::path picture = Folder("box") / "box.png";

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

  const Picture shot(picture);
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), 320);
  EXPECT_EQ(shot.Height(), 200);
  // The white box fills the middle; the corners show the sky, the top ones alike and
  // bluer than the haze along the bottom.
  const Rgb centre = shot.At(160, 100);
  const Rgb corner = shot.At(2, 2);
  EXPECT_NE(centre, corner);
  EXPECT_GT(centre[0] + centre[1] + centre[2], corner[0] + corner[1] + corner[2]);
  EXPECT_EQ(corner, shot.At(317, 2));
  const Rgb haze = shot.At(2, 197);
  EXPECT_EQ(haze, shot.At(317, 197));
  EXPECT_GT(corner[2] - corner[0], haze[2] - haze[0] + 20);
}

// Pictures come from files under the asset folder: a UI sprite, a material's texture
// laid on a quad the right way round, and a missing file or one larger than the GPU
// takes drawn as the plain panel; a missing font falls back to the default one. A
// canvas group fades the panel below it once, not twice.
TEST(DesktopHostTest, PicturesOfSpritesAndMaterialsComeFromTheAssetFolder) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const std::filesystem::path assets = Folder("pictures");
  std::filesystem::create_directories(assets / "fonts");
  std::filesystem::copy_file(std::filesystem::path(MOMSDAY_ASSET_DIR) / "fonts" / "DejaVuSans.ttf",
                             assets / "fonts" / "DejaVuSans.ttf");
  std::filesystem::create_directories(assets / "pictures");
  std::filesystem::create_directories(assets / "textures");
  const unsigned char red[] = {230, 20, 20, 255};
  ASSERT_NE(stbi_write_png((assets / "pictures" / "Red.png").string().c_str(), 1, 1, 4, red, 4), 0);
  // Green on the left, magenta on the right.
  const unsigned char halves[] = {0, 255, 0, 255, 255, 0, 255, 255};
  ASSERT_NE(stbi_write_png((assets / "textures" / "Halves.png").string().c_str(), 2, 1, 4, halves, 8), 0);
  WriteText(assets / "materials" / "Halves.json", R"({"color": [1, 1, 1], "texture": "Halves"})");
  WriteText(assets / "scenes" / "Pictures.json", R"({"name": "Pictures", "objects": [
    {"name": "Eye", "position": [0, 0, -1.2], "components": [{"type": "Camera"}]},
    {"name": "Card", "position": [0, -0.3, 0], "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "Quad", "material": "Halves"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [400, 300]}}], "children": [
      {"name": "Sprite", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0.75], "anchorMax": [0.5, 1], "size": [0, 0]}},
        {"type": "Image", "fields": {"sprite": "pictures/Red.png"}}]},
      {"name": "Lost", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0.5, 0.75], "anchorMax": [1, 1], "size": [0, 0]}},
        {"type": "Image", "fields": {"color": [0, 0, 1, 1], "sprite": "pictures/Missing.png"}}]},
      {"name": "Faded", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0.2, 0.2], "size": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5}}], "children": [
        {"name": "Panel", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
          {"type": "Image", "fields": {"color": [1, 1, 1, 1]}}]}]},
      {"name": "Huge", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0.8, 0.1], "anchorMax": [1, 0.3], "size": [0, 0]}},
        {"type": "Image", "fields": {"color": [1, 1, 0, 1], "sprite": "pictures/Huge.png"}}]},
      {"name": "Caption", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.1], "size": [0, 0]}},
        {"type": "Text", "fields": {"text": "Hello", "fontSize": 20, "font": "fonts/Missing.ttf"}}]}]}]})");
  WriteText(assets / "run.scenario", "frames 3\n");

  DesktopOptions options;
  options.screenshot = assets / "shot.png";
  options.game.asset_root = assets;
  options.game.scene_file = assets / "scenes" / "Pictures.json";
  options.game.script_file = assets / "run.scenario";
  options.game.save_dir = assets / "save";
  options.game.screen_width = 400;
  options.game.screen_height = 300;
  std::ostringstream out;
  std::ostringstream err;
  options.game.out = &out;
  options.game.err = &err;
  // One pixel wider than the largest texture, known once there is a GL context.
  options.game.setup = [&](World&) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const std::vector<unsigned char> row(static_cast<std::size_t>(largest + 1) * 4, 255);
    ASSERT_NE(stbi_write_png((assets / "pictures" / "Huge.png").string().c_str(), largest + 1, 1, 4, row.data(),
                             (largest + 1) * 4),
              0);
  };
  ASSERT_EQ(DesktopHost(options).Run(), kExitOk) << err.str();

  const Picture shot(options.screenshot);
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.At(100, 30), (Rgb{230, 20, 20}));
  EXPECT_EQ(shot.At(300, 30), (Rgb{0, 0, 255}));
  EXPECT_EQ(shot.At(360, 300 - 60), (Rgb{255, 255, 0}));
  // Half white over the haze below the horizon.
  const Rgb faded = shot.At(40, 300 - 40);
  const Rgb clear = shot.At(40, 300 - 75);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(faded[c], (255 + clear[c]) / 2, 2) << c;
  const std::string trace = out.str();
  const std::string missing = "cannot read the picture pictures/Missing.png";
  ASSERT_NE(trace.find(missing), std::string::npos) << trace;
  EXPECT_EQ(trace.find(missing, trace.find(missing) + 1), std::string::npos) << "logged once, not every frame";
  // Refused by the GPU's limit or, on a GPU that takes more, by the picture reader's own.
  const std::string huge = "the picture pictures/Huge.png";
  ASSERT_NE(trace.find(huge), std::string::npos) << trace;
  EXPECT_EQ(trace.find(huge, trace.find(huge) + 1), std::string::npos);
  const std::string font = "cannot read the font";
  ASSERT_NE(trace.find(font), std::string::npos) << trace;
  EXPECT_EQ(trace.find(font, trace.find(font) + 1), std::string::npos);

  // The card's lit halves keep their hues, the left one on the left.
  const int row = 300 * 3 / 4;
  const Rgb left = shot.At(200 - 40, row);
  const Rgb right = shot.At(200 + 40, row);
  EXPECT_GT(left[1], left[0] + 40);
  EXPECT_GT(left[1], left[2] + 40);
  EXPECT_GT(right[0], right[1] + 40);
  EXPECT_GT(right[2], right[1] + 40);
}

// A script plays in the window exactly as it plays headless: the same trace, line for line.
TEST(DesktopHostTest, AScriptRunsTheSameInTheWindowAsHeadless) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  game::RegisterGameTypes();
  const std::filesystem::path folder = Folder("script");
  WriteText(folder / "run.scenario", "frames 5\nload 1\nwait 0.5\ninspect type:Camera Camera.fieldOfView\n");
  auto options = [&](const std::string& save, std::ostringstream& out, std::ostringstream& err) {
    RunOptions game;
    game.script_file = folder / "run.scenario";
    game.save_dir = folder / save;
    game.seed = 7;
    game.out = &out;
    game.err = &err;
    return game;
  };
  std::ostringstream headless_out, headless_err, desktop_out, desktop_err;
  ASSERT_EQ(HeadlessHost(options("headless", headless_out, headless_err)).Run(), kExitOk) << headless_err.str();
  DesktopOptions desktop{options("desktop", desktop_out, desktop_err), folder / "shot.png"};
  ASSERT_EQ(DesktopHost(desktop).Run(), kExitOk) << desktop_err.str();
  EXPECT_NE(headless_out.str().find("scene"), std::string::npos);
  EXPECT_EQ(desktop_out.str(), headless_out.str());
  EXPECT_TRUE(std::filesystem::exists(folder / "shot.png"));
}

TEST(DesktopHostTest, AScriptThatCannotBeReadFailsBeforeAnyPicture) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  const std::filesystem::path folder = Folder("bad_script");
  WriteText(folder / "bad.scenario", "frames 2\nfly away\n");
  DesktopOptions options;
  options.screenshot = folder / "shot.png";
  options.game.script_file = folder / "bad.scenario";
  options.game.save_dir = folder / "save";
  std::ostringstream out;
  std::ostringstream err;
  options.game.out = &out;
  options.game.err = &err;
  EXPECT_EQ(DesktopHost(options).Run(), kExitFailure);
  EXPECT_NE(err.str().find("bad.scenario:2"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(options.screenshot));
}

// A run ends at its frame or time limit as a headless one does, and a picture run
// without its picture fails: it has no frame, is stopped first, or the file cannot be
// written. Each run stops itself after a few frames, should the host not.
TEST(DesktopHostTest, ARunEndsAtItsLimitAndAPictureRunWithoutItsPictureFails) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  enum class Stop { AtTheLimit, GameQuits, WindowCloses };
  struct Case {
    const char* name;
    std::optional<int> frames;
    std::optional<double> seconds;
    const char* script;   // nullptr: the player's input
    Stop stop;            // at the end of the first frame, unless at the limit
    const char* picture;  // under the case's folder (an absolute path stands alone); nullptr: none
    int frames_run;
    const char* error;  // nullptr: the run succeeds
  };
  // With neither a limit nor a script, a picture run takes one frame. The error column holds only
  // a part of the expected message, and each case that has an error also names a picture, which
  // the relative path check at the end of the loop relies on.
  const Case cases[] = {
      {"one frame unless told", {}, {}, nullptr, Stop::AtTheLimit, "shot.png", 1, nullptr},
      {"frames until the time has passed", {}, 0.5, nullptr, Stop::AtTheLimit, "shot.png", 2, nullptr},
      {"no frame", 0, {}, nullptr, Stop::AtTheLimit, "shot.png", 0, "no frame to take a picture of"},
      {"no time", {}, 0.0, nullptr, Stop::AtTheLimit, "shot.png", 0, "no frame to take a picture of"},
      {"a window run of no frame", 0, {}, nullptr, Stop::AtTheLimit, nullptr, 0, nullptr},
      {"the game quits first", 3, {}, nullptr, Stop::GameQuits, "shot.png", 1, "before its last frame"},
      {"the window closes first", 3, {}, nullptr, Stop::WindowCloses, "shot.png", 1, "before its last frame"},
      {"the window closes before the script's end", {}, {}, "frames 5\n", Stop::WindowCloses, "shot.png", 1,
       "before the script's end"},
      {"a folder that is not there", {}, {}, nullptr, Stop::AtTheLimit, "gone/shot.png", 1,
       "cannot write the screenshot"},
      {"a full disk", {}, {}, nullptr, Stop::AtTheLimit, "/dev/full", 1, "cannot write the screenshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = Folder("ends");
    DesktopOptions options;
    // Without a picture name the screenshot option stays unset, which makes this a plain window
    // run.
    if (c.picture != nullptr) options.screenshot = folder / c.picture;
    options.game.scene_index.reset();
    options.game.frames = c.frames;
    options.game.seconds = c.seconds;
    // The fixed step makes the time limit countable: 0.5 seconds at 0.25 a frame is the 2 frames
    // that the table expects.
    options.game.frame_seconds = 0.25;
    options.game.save_dir = folder / "save";
    if (c.script != nullptr) {
      WriteText(folder / "run.scenario", c.script);
      options.game.script_file = folder / "run.scenario";
    }
    std::ostringstream out;
    std::ostringstream err;
    options.game.out = &out;
    options.game.err = &err;
    int frames_run = 0;
    options.game.after_frame = [&](World&) {
      ++frames_run;
      if (frames_run == 1 && c.stop == Stop::GameQuits) Application::Quit();
      if (frames_run == 1 && c.stop == Stop::WindowCloses) {
        // The event only joins SDL's queue here; the host acts on it when it next polls. The
        // expected count of 1 requires that to happen before a second frame runs.
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);
      }
      // Turns an endless run into a failure: the count would then be 10, while no case expects
      // more than 2.
      if (frames_run == 10) Application::Quit();
    };

    // SDL lives on between the runs of this process: nothing an earlier one left unread
    // (such as the end of its last poll) may reach this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const int code = DesktopHost(options).Run();
    EXPECT_EQ(frames_run, c.frames_run);
    if (c.error == nullptr) {
      EXPECT_EQ(code, kExitOk) << err.str();
      if (c.picture != nullptr) {
        // Decoding the file proves more than its existence, since a truncated picture would exist
        // too.
        EXPECT_TRUE(Picture(options.screenshot).Loaded());
      }
    } else {
      EXPECT_EQ(code, kExitFailure);
      EXPECT_THAT(err.str(), testing::HasSubstr(c.error));
      // An absolute path such as /dev/full exists before the run, so only pictures under the
      // case's folder can be expected to be absent.
      if (std::filesystem::path(c.picture).is_relative()) {
        EXPECT_FALSE(std::filesystem::exists(options.screenshot));
      }
    }
  }
}

// The player's own run keeps a trace when asked, for a bug report; one that cannot be
// written fails the run before it starts.
TEST(DesktopHostTest, APlayersRunWritesTheTraceItIsAskedFor) {
  if (!DesktopHost::VideoAvailable()) GTEST_SKIP() << "no display";
  game::RegisterGameTypes();
  const std::filesystem::path folder = Folder("live_trace");
  DesktopOptions options;
  options.screenshot = folder / "shot.png";
  options.game.frames = 2;
  options.game.save_dir = folder / "save";
  options.game.trace_file = folder / "run.jsonl";
  std::ostringstream err;
  options.game.err = &err;
  ASSERT_EQ(DesktopHost(options).Run(), kExitOk) << err.str();
  std::ifstream trace(options.game.trace_file);
  std::string first;
  ASSERT_TRUE(std::getline(trace, first));
  EXPECT_THAT(first, testing::StartsWith(R"({"frame":0,"time":0.0,"event":"scene","index":0,"name":"Splash"})"));

  options.game.trace_file = folder / "missing" / "run.jsonl";
  EXPECT_EQ(DesktopHost(options).Run(), kExitFailure);
  EXPECT_THAT(err.str(), testing::HasSubstr("cannot write the trace " + options.game.trace_file.string()));
}

}  // namespace
}  // namespace engine::desktop
