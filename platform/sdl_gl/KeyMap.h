#pragma once
// What the desktop host makes of the keyboard: SDL key codes as the engine's key names,
// and the held movement keys as an on-screen joystick direction. Pure, so it is tested
// without a display.

#include <SDL_keycode.h>

#include <optional>
#include <string_view>

#include "platform/math/Vector2.h"

namespace engine::desktop {

// The engine's name for an SDL key, or none for keys the engine does not know.
std::optional<std::string_view> EngineKeyName(SDL_Keycode key);

struct MovementKeys {
  bool up = false;     // W or the up arrow
  bool down = false;   // S or the down arrow
  bool left = false;   // A or the left arrow
  bool right = false;  // D or the right arrow
};

// Diagonals are normalised so walking diagonally is not faster; opposite keys cancel.
Vector2 StickFromKeys(const MovementKeys& keys);

// A controller stick axis (-32768..32767) as -1..1 with a dead zone around the centre;
// SDL's y grows downwards, so callers negate it for the engine's up.
float StickAxis(int raw);

}  // namespace engine::desktop
