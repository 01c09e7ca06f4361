#pragma once

namespace engine {

// Registers the UI component types by name, so that scene files can use them.
void RegisterUITypes();

}  // namespace engine
