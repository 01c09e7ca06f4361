#pragma once
// Script actions for the preference store and advertising (docs/scenarios.md):
//   pref set KEY VALUE     writes and flushes, as the game would
//   pref get KEY           a "pref" event with the key and its value (null when missing)
//   ads available banner|interstitial true|false

#include "platform/script/ScenarioScript.h"

namespace engine {

void AddServiceActions(ActionRegistry& actions);

}  // namespace engine
