#pragma once
// What one run of the game is told, by the command line or by an in-process caller:
// the same for the headless and the desktop host.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "platform/core/Screen.h"

namespace engine {

class World;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the start scene or the script could not be read
inline constexpr int kExitUsage = 2;    // a bad command line

struct RunOptions {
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
  // Where saved data lives; empty: the player's (DefaultSaveDir) in the desktop host, a
  // folder of the run's own in the headless one (RunSaveFolder, made by ScriptedRun).
  std::filesystem::path save_dir;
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

}  // namespace engine
