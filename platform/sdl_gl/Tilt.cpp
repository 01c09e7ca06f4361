#include "platform/sdl_gl/Tilt.h"

#include <SDL_sensor.h>

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine::desktop {

bool SetTiltKey(TiltKeys& keys, SDL_Keycode code, bool down) {
  switch (code) {
    case SDLK_HOME: keys.away = down; return true;
    case SDLK_END: keys.toward = down; return true;
    case SDLK_DELETE: keys.left = down; return true;
    case SDLK_PAGEDOWN: keys.right = down; return true;
    default: return false;
  }
}

// Gravity seen from the phone: a dipping edge takes its share along that edge's axis.
Vector3 AccelerationFromKeys(const TiltKeys& keys) {
  const float roll =
      (static_cast<float>(keys.right) - static_cast<float>(keys.left)) * kKeyTiltDegrees * Mathf::Deg2Rad;
  const float pitch =
      (static_cast<float>(keys.away) - static_cast<float>(keys.toward)) * kKeyTiltDegrees * Mathf::Deg2Rad;
  return {std::sin(roll) * std::cos(pitch), std::sin(pitch), -std::cos(roll) * std::cos(pitch)};
}

// SDL reads the force that holds the controller up (+y at rest); the phone reads gravity.
// The controller's x is the phone's x, its -z (away from the player) the phone's y and its
// y (up) the phone's z.
Vector3 AccelerationFromController(const float (&reading)[3]) {
  return Vector3{-reading[0], reading[2], -reading[1]} / SDL_STANDARD_GRAVITY;
}

}  // namespace engine::desktop
