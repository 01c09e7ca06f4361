#pragma once

namespace engine {

// Registers the physics components (Rigidbody, the colliders, CharacterJoint), so that
// scene files can name them.
void RegisterPhysicsTypes();

}  // namespace engine
