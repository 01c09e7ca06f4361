#pragma once
// The values the simulation can hold in 32-bit floats with room for what it makes of them
// (inertia, bounds, a step's motion), far beyond any level: a mass of 1e-45 or a radius
// of 3e38 passes "above 0" yet fills the simulation with infinities. Scene files and
// setters refuse what lies outside.

namespace engine::physics_limits {

constexpr float kLightestMass = 1e-3f;   // kilograms
constexpr float kHeaviestMass = 1e6f;    // kilograms
constexpr float kLargestSize = 1e4f;     // metres: a collider's size, radius, height
constexpr float kFarthestOffset = 1e4f;  // metres: a collider's centre, a joint's anchor
constexpr float kFastestSpeed = 1e4f;    // metres per second, on each axis
constexpr float kFastestTurn = 1e5f;     // degrees per second, about each axis

}  // namespace engine::physics_limits
