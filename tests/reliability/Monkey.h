#pragma once
// The monkey: a headless run of one scene fed random input (taps and drags anywhere,
// clicks on whatever buttons are up, the game's keys, joystick sweeps, look drags,
// scrolls, tilts, the back key) from one generator seeded by the seed alone, checked
// after every frame. Whatever scene the input leads to, it plays on there; when the game
// quits, it starts again from its scene, so the seed alone gives the same run.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace reliability {

struct MonkeyOptions {
  int scene = 0;  // of the build list
  std::uint64_t seed = 0;
  int frames = 5000;
  std::filesystem::path save_dir;  // empty and the run's own
  std::filesystem::path asset_root = MOMSDAY_ASSET_DIR;
  std::ostream* trace_copy = nullptr;  // every trace line, for a person looking into a run
};

struct MonkeyReport {
  std::string failure;  // empty when every check held after every frame
  int failure_frame = 0;
  int frames = 0;    // frames run, over every start
  int restarts = 0;  // starts after the game quit
  int scene_loads = 0;
  int clicks = 0;
  int frames_in_scene[5] = {};  // how the run spread over the build list's scenes
  int log_errors = 0;
  std::string first_log_error;
  // Wall-clock time of the slowest frame: a figure, never a failure.
  double slowest_frame_ms = 0;
  int slowest_frame = 0;
  std::uint64_t trace_digest = 0;  // equal for runs with equal traces
  std::uint64_t trace_lines = 0;
};

// The game's and the engine's types must be registered already.
MonkeyReport RunMonkey(const MonkeyOptions& options);

}  // namespace reliability
