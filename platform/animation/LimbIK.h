#pragma once
// The inverse kinematics the animator applies after its IK pass, on bone transforms in
// world space.

#include "platform/math/Math.h"

namespace engine {

class Transform;

// Turns the chain upper -> lower -> end so that end's origin moves `weight` of the way
// to `goal`, as far as the chain reaches, bending in the plane it already bends in (or
// towards `bend` when it is straight). The end keeps its world rotation.
void ReachWithLimb(Transform& upper, Transform& lower, Transform& end, Vector3 goal, float weight, Vector3 bend);

// Turns `bone` so that its forward axis swings `weight` of the way from where it points
// to the direction from `eye` to `target`, by at most `max_degrees`.
void TurnTowards(Transform& bone, Vector3 eye, Vector3 target, float weight, float max_degrees);

}  // namespace engine
