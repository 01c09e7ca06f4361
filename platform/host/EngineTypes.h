#pragma once

namespace engine {

// Registers the engine's own component types (ScreenFade ...) with the type registry,
// so that scene files can name them. Hosts and tools call it before reading scenes;
// calls after the first do nothing.
void RegisterEngineTypes();

}  // namespace engine
