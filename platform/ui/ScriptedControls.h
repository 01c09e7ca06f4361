#pragma once
// The input and UI side of a headless run: the scripted input that script actions
// feed, the input phase that plays it, and the pointer router, with the actions that
// drive them (InputActions.h, UIActions.h). One per host; attached to the world for
// the length of a run.

#include "platform/headless/ScenarioScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/PointerRouter.h"

namespace engine {

class World;

class ScriptedControls {
 public:
  ScriptedControls() = default;
  ScriptedControls(const ScriptedControls&) = delete;
  ScriptedControls& operator=(const ScriptedControls&) = delete;

  void AddActions(ActionRegistry& actions);

  // While it lives, the world polls the scripted input and routes pointers, on a
  // virtual screen of the given size; input starts at rest.
  class Attachment {
   public:
    Attachment(ScriptedControls& controls, World& world, int screen_width, int screen_height);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

   private:
    ScriptedControls& controls_;
    World& world_;
  };

 private:
  ScriptedInput input_;
  InputSystem input_system_{&input_};
  PointerRouter router_;
};

}  // namespace engine
