#pragma once
// One run of the game in a world, as every host runs it: what lives beyond a world is
// put back to its start (the application's state, the physics settings, the random
// seed, the host services, the process-wide records, the input), the engine's types are
// registered, and the host's input source and pointer router join the frame with the
// preference store's end-of-frame flush. A shown interstitial closes when a new scene
// goes live. Hosts add only their own: a script and its trace, or window events, drawing
// and presenting.

#include <cstdint>
#include <string>

#include "platform/core/World.h"
#include "platform/host/RunOptions.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {

class InputSource;
class PointerRouter;

class GameSession {
 public:
  GameSession(const RunOptions& options, World& world, InputSource& input, PointerRouter& router);
  // The last writes reach the disk; the host's systems leave the world.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Applies the asset folder's physics settings, loads the start scene and runs the
  // options' setup; problems go to the options' error stream.
  bool Start();

  // A frame, in two halves so that a script's lines can run between them.
  void BeginFrame(std::int64_t frame_ticks) { world_.BeginFrame(frame_ticks); }
  void RunFrame();
  void Frame(std::int64_t frame_ticks) {
    BeginFrame(frame_ticks);
    RunFrame();
  }

  // The last writes reach the disk. Why, when every save of the run failed; empty otherwise.
  std::string FinishSaves();

  World& GetWorld() { return world_; }
  const RunOptions& Options() const { return options_; }

 private:
  const RunOptions& options_;
  World& world_;
  InputSystem input_;
  PointerRouter& router_;
  PreferenceFlushSystem flush_;
  int scenes_seen_ = 0;
};

// What a run whose saves all failed says at its end (the game played on without them).
std::string LostSavesMessage(const std::string& reason);

// Loads the start scene of the options into `world` (a scene file, a scene of the build
// list, or none) after the asset folder's physics settings.
bool LoadStartScene(const RunOptions& options, World& world);

}  // namespace engine
