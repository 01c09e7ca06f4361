#pragma once

namespace game {

// The self-contained components that scenes attach to objects: touch activities
// (painting, shaking and scrolling toys, the jigsaw) and scene effects (tweened
// decorations, wanderers, doors, pointers). Each new one is added here so scene files
// can name it.
void RegisterActivityTypes();

}  // namespace game
