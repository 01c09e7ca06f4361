#pragma once
// The input and UI side of a scripted run: the scripted input that script actions feed
// and the pointer router that their clicks and drags go through, with the actions that
// drive them (InputActions.h, UIActions.h). One per host; a run's GameSession puts both
// into the frame.

#include "platform/input/ScriptedInput.h"
#include "platform/script/ScenarioScript.h"
#include "platform/ui/PointerRouter.h"

namespace engine {

class ScriptedControls {
 public:
  ScriptedControls() = default;
  ScriptedControls(const ScriptedControls&) = delete;
  ScriptedControls& operator=(const ScriptedControls&) = delete;

  void AddActions(ActionRegistry& actions);

  // Back at rest for a new run, on a virtual screen of the given size.
  void Restart(int screen_width, int screen_height);

  ScriptedInput& Input() { return input_; }
  PointerRouter& Router() { return router_; }

 private:
  ScriptedInput input_;
  PointerRouter router_;
};

}  // namespace engine
