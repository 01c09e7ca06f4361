/*
 * Registers the input and UI actions on one shared input and router, and resets both for a new
 * run.
 */
#include "platform/script/ScriptedControls.h"

#include "platform/core/Screen.h"
#include "platform/script/InputActions.h"
#include "platform/script/UIActions.h"

namespace engine {

void ScriptedControls::AddActions(ActionRegistry& actions) {
  AddInputActions(actions, input_);
  AddUIActions(actions, input_, router_);
}

void ScriptedControls::Restart(int screen_width, int screen_height) {
  // Assigned in place, because the registered click action keeps references to these two members.
  input_ = ScriptedInput();
  router_ = PointerRouter();
  Screen::SetSize(screen_width, screen_height);
}

}  // namespace engine
