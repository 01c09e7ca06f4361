/*
 * Wires scripted input and pointer routing to the script actions and, for the length of an
 * attachment, to a world.
 */
#include "platform/ui/ScriptedControls.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/ui/UIActions.h"

namespace engine {

void ScriptedControls::AddActions(ActionRegistry& actions) {
  AddInputActions(actions, input_);
  AddUIActions(actions, input_, router_);
}

ScriptedControls::Attachment::Attachment(ScriptedControls& controls, World& world, int screen_width,
                                         int screen_height)
    : controls_(controls), world_(world) {
  // Assigned in place rather than replaced, so the references held by the registered actions and
  // by input_system_ stay good from run to run.
  controls_.input_ = ScriptedInput();
  controls_.router_ = PointerRouter();
  Input::Reset();
  Screen::SetSize(screen_width, screen_height);
  world_.AddSystem(FramePhase::Input, &controls_.input_system_);
  world_.AddSystem(FramePhase::Pointer, &controls_.router_);
}

// The world and the controls must both outlive the attachment.
ScriptedControls::Attachment::~Attachment() {
  world_.RemoveSystem(&controls_.input_system_);
  world_.RemoveSystem(&controls_.router_);
}

}  // namespace engine
