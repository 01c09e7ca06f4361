#pragma once
// Script actions that work the on-screen UI (docs/scenarios.md):
//   click TARGET | click "label text"   press over the element's centre in the next
//       frame, release in the frame after; the script waits for both. A label is the
//       exact text of an enabled Text inside an active button. Writes a "click" event.
//   joystick X Y [TARGET]   sets the on-screen joystick's direction (each -1..1) as a
//       drag would, held until changed; the first active joystick unless a target says.

#include "platform/script/ScenarioScript.h"

namespace engine {

class PointerRouter;
class ScriptedInput;

void AddUIActions(ActionRegistry& actions, ScriptedInput& input, PointerRouter& router);

}  // namespace engine
