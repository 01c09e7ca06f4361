#pragma once
// Where one shadow map lies: the light's orthographic view of a slice of a camera's view
// frustum (from `near` to `far` metres ahead). The map covers the sphere around the
// slice, so it keeps its size however the camera turns, and its centre moves in whole
// texels of the map, so a shadow's edge stays put while the camera moves. The light's
// near plane is the sphere's side towards the light; casters nearer the light must be
// drawn with depth clamping, which keeps them in the map at its nearest depth.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::desktop {

struct ShadowCascade {
  Matrix4x4 light_view_projection;
  Vector3 centre;     // of the sphere the map covers, snapped
  float radius = 0;   // metres
  float texel = 0;    // metres a texel covers
};

// `to_light` is a unit vector; `map_size` the texels along a side of the map.
ShadowCascade FitShadowCascade(const Camera& camera, float near, float far, Vector3 to_light, int map_size);

}  // namespace engine::desktop
