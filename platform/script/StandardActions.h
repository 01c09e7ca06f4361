#pragma once
// Every action a scenario script may use: the built-in ones (wait, load, set, inspect
// ...), the services' (prefs, ads ...), the tweens' and the scripted controls'.

namespace engine {

class ActionRegistry;
class ScriptedControls;

void AddStandardActions(ActionRegistry& actions, ScriptedControls& controls);

}  // namespace engine
