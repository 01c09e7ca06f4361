#pragma once
// The scenario action that starts a tween (docs/scenarios.md, "Tweens"):
//   tween TARGET move|scale|rotate|shake|punch [x=N] [y=N] [z=N] [time=S] [speed=N]
//         [delay=S] [ease=NAME] [loop=none|loop|pingPong] [local] [oncomplete=METHOD]
//         [receiver=TARGET]

#include "platform/script/ScenarioScript.h"

namespace engine {

void AddTweenActions(ActionRegistry& actions);

}  // namespace engine
