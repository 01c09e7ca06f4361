/*
 * Fills one registry from four sources; since Add replaces entries of the same name, a later
 * source wins over an earlier one.
 */
#include "platform/script/StandardActions.h"

#include "platform/script/ScenarioActions.h"
#include "platform/script/ScriptedControls.h"
#include "platform/script/ServiceActions.h"
#include "platform/script/TweenActions.h"

namespace engine {

void AddStandardActions(ActionRegistry& actions, ScriptedControls& controls) {
  AddBuiltinActions(actions);
  AddServiceActions(actions);
  AddTweenActions(actions);
  controls.AddActions(actions);
}

}  // namespace engine
