#pragma once
// The device acceleration the desktop host reports, as a phone would (units of gravity,
// lying flat: (0, 0, -1)): from a game controller's accelerometer when it has one, else
// from four held keys that tilt a phone lying flat. Pure, so it is tested without a
// display.

#include <SDL_keycode.h>

#include "platform/math/Vector3.h"

namespace engine::desktop {

// Home, End, Delete and Page Down: the inverted T of the editing block.
struct TiltKeys {
  bool away = false;    // Home: the top edge dips
  bool toward = false;  // End: the bottom edge dips
  bool left = false;    // Delete: the left edge dips
  bool right = false;   // Page Down: the right edge dips
};

// Degrees a held key tilts the phone by.
inline constexpr float kKeyTiltDegrees = 30;

// False for keys that do not tilt.
bool SetTiltKey(TiltKeys& keys, SDL_Keycode code, bool down);

// Opposite keys cancel; two axes tilt together.
Vector3 AccelerationFromKeys(const TiltKeys& keys);

// An SDL accelerometer reading (m/s², axes of a controller held in front of you, gravity
// reading upwards) as the phone's: the controller held flat is a phone lying flat with
// its top away from the player.
Vector3 AccelerationFromController(const float (&reading)[3]);

}  // namespace engine::desktop
