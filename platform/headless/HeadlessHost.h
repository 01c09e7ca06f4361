#pragma once
// Runs the game without a display: the frame loop at a fixed simulated frame time, a
// scenario script driving it (the built-in demo when none is given), and every event
// written as a trace. The same script and seed give the same trace, byte for byte.
// Usable in-process: tests give their own streams and build their own start objects.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "platform/core/Screen.h"
#include "platform/headless/ScenarioScript.h"
#include "platform/ui/ScriptedControls.h"

namespace engine {

class World;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the start scene or the script could not be read
inline constexpr int kExitUsage = 2;    // a bad command line

struct HeadlessOptions {
  std::optional<int> frames;        // ends the run after this many frames
  std::optional<double> seconds;    // ends it once this much unscaled time has passed
  double frame_seconds = 1.0 / 60;  // above 0, at most FrameClock's maximum frame time
  // The start scene: scene_file when given, else scene_index of the build list, else
  // none (the caller's setup or prepared world provides the objects).
  std::optional<int> scene_index = 0;
  std::filesystem::path scene_file;
  std::filesystem::path script_file;  // empty: the built-in demo
  std::filesystem::path trace_file;   // JSON Lines; empty: readable lines on `out`
  std::uint64_t seed = 0;
  std::filesystem::path save_dir;  // where saved data lives (see DefaultSaveDir)
  std::filesystem::path asset_root = MOMSDAY_ASSET_DIR;
  int screen_width = Screen::kDefaultWidth;  // the virtual screen, in pixels
  int screen_height = Screen::kDefaultHeight;

  // For in-process callers.
  std::function<void(World&)> setup;  // once the start scene is live, before the first lines
  std::function<void(World&)> after_frame;  // after each frame has run: where a window draws it
  std::ostream* trace = nullptr;      // JSON Lines here rather than to trace_file
  std::ostream* out = &std::cout;
  std::ostream* err = &std::cerr;
};

// Applies the physics settings of the options' asset folder, then loads the start scene
// into `world` (a scene file, a scene of the build list, or none); problems go to the
// options' error stream. Shared by every host.
bool LoadStartScene(const HeadlessOptions& options, World& world);

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options);

  // The actions scripts may use; the built-in ones are there from the start.
  ActionRegistry& Actions() { return actions_; }
  const HeadlessOptions& Options() const { return options_; }

  // In a world of its own; returns the exit code.
  int Run();
  // In a world the caller has prepared; set scene_index to none to keep its objects.
  int Run(World& world);

 private:
  HeadlessOptions options_;
  ActionRegistry actions_;
  ScriptedControls controls_;  // scripted input and the pointer router
};

}  // namespace engine
