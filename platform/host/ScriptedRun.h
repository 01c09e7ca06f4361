#pragma once
// A run played by a scenario script at the options' fixed frame time, with every event
// written as a trace: the same script and seed give the same trace, byte for byte. The
// headless host is one; the desktop host plays a script the same way and draws each
// frame (RunOptions::after_frame).

#include <string>
#include <string_view>

#include "platform/host/RunOptions.h"
#include "platform/script/ScenarioScript.h"
#include "platform/script/ScriptedControls.h"

namespace engine {

class ScriptedRun {
 public:
  // `fallback` is the script played when the options name none, under `fallback_name`.
  ScriptedRun(RunOptions options, std::string fallback, std::string fallback_name);

  // The actions scripts may use; the standard ones are there from the start.
  ActionRegistry& Actions() { return actions_; }
  const RunOptions& Options() const { return options_; }

  // In a world the caller has prepared; set scene_index to none to keep its objects.
  // Returns the exit code.
  int Run(World& world);

 private:
  RunOptions options_;
  std::string fallback_;
  std::string fallback_name_;
  ActionRegistry actions_;
  ScriptedControls controls_;
};

}  // namespace engine
