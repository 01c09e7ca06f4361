#pragma once
// What must hold of a running world after every frame, whatever the player did: every
// placement and every body's motion is a finite number.

#include <string>

namespace engine {
class World;
}

namespace reliability {

// The first transform (local or world placement, rotation, scale) or rigid body (velocity,
// angular velocity) of any object, active or not, that holds a NaN or an infinity, as
// "Path: what (x, y, z)"; empty when there is none.
std::string FindNonFinite(const engine::World& world);

}  // namespace reliability
