#pragma once

namespace engine {

// Makes the animation components known by name to scene files and scripts.
void RegisterAnimationTypes();

}  // namespace engine
