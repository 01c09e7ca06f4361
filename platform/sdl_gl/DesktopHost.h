#pragma once
// Plays the game in an SDL2 window with an OpenGL 3.3 core context: real frame time,
// window, keyboard, mouse, touch and controller events into the engine's input, drawing
// and presenting; the run itself (services, reset, frames) is the GameSession that
// every host shares. GL functions
// come from the system headers (GL_GLEXT_PROTOTYPES) against libGL, whose dispatch
// finds the driver, so no loader is needed.

#include <filesystem>

#include "platform/host/RunOptions.h"

namespace engine::desktop {

// With a script (game.script_file) the host plays it exactly as the headless host does,
// at the fixed frame time, with scripted input and the trace, and draws every frame;
// without one the player's mouse, keys, touches and controller drive the game.
struct DesktopOptions {
  RunOptions game;  // scene, save folder, seed, size, script, frame or second limits
  // When given, the window stays hidden, frames run at game.frame_seconds (up to
  // game.frames or game.seconds, 1 frame when neither is given, or the script's length)
  // and the last one is written here as a PNG. A run stopped before then (the window
  // closed; without a script, the game quitting too), or one with no frame, writes none
  // and fails.
  std::filesystem::path screenshot;
};

class DesktopHost {
 public:
  // Whether a window can be opened here: SDL's video starts. Hosts without one run headless.
  static bool VideoAvailable();

  explicit DesktopHost(DesktopOptions options);
  int Run();

 private:
  int RunScript();
  int RunLive();

  DesktopOptions options_;
};

}  // namespace engine::desktop
