#pragma once

namespace game {

// The components and process-wide records of the game's flow: levels, zones, the front end.
void RegisterFlowTypes();

}  // namespace game
