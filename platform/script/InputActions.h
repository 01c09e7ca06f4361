#pragma once
// Script actions that play the player's devices through the headless host's scripted
// input (docs/scenarios.md). Each lands in the input phase of the frame about to run
// and lets the script go on at once:
//   key down NAME | key up NAME | key tap NAME    ("left shift" in quotes)
//   pointer down X Y | pointer move X Y | pointer up X Y   (the mouse, screen pixels)
//   touch begin ID X Y | touch move ID X Y | touch end ID X Y
//   accel X Y Z        the device's acceleration, held until changed
//   scroll V           the "Mouse ScrollWheel" axis for one frame
//   mouse DX DY        the "Mouse X" and "Mouse Y" axes for one frame; the pointer stays

#include "platform/script/ScenarioScript.h"

namespace engine {

class ScriptedInput;

void AddInputActions(ActionRegistry& actions, ScriptedInput& input);

}  // namespace engine
