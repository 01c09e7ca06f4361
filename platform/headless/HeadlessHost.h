#pragma once
// Runs the game without a display: a scripted run at a fixed simulated frame time (the
// built-in demo when no script is given), every event written as a trace. Usable
// in-process: tests give their own streams and build their own start objects.

#include "platform/host/RunOptions.h"
#include "platform/host/ScriptedRun.h"

namespace engine {

class World;

class HeadlessHost {
 public:
  explicit HeadlessHost(RunOptions options);

  // The actions scripts may use; the standard ones are there from the start.
  ActionRegistry& Actions() { return run_.Actions(); }
  const RunOptions& Options() const { return run_.Options(); }

  // In a world of its own; returns the exit code.
  int Run();
  // In a world the caller has prepared; set scene_index to none to keep its objects.
  int Run(World& world) { return run_.Run(world); }

 private:
  ScriptedRun run_;
};

}  // namespace engine
