#include "platform/sdl_gl/ShadowCascade.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"

namespace engine::desktop {
namespace {

// The sphere's radius grows in these steps, so a radius that wobbles in the last bits
// (a field of view eased in) does not move the texel grid every frame.
constexpr float kRadiusStep = 0.25f;

}  // namespace

ShadowCascade FitShadowCascade(const Camera& camera, float near, float far, Vector3 to_light, int map_size) {
  const Transform& eye = camera.GetTransform();
  const Vector3 origin = eye.Position();
  const Vector3 axis = eye.Forward();
  // How far the slice's corners lie from its axis at each end.
  const float a = (camera.ViewportToWorldPoint({0, 0, near}) - (origin + axis * near)).Magnitude();
  const float b = (camera.ViewportToWorldPoint({0, 0, far}) - (origin + axis * far)).Magnitude();
  // The point of the axis as far from the near corners as from the far ones, unless
  // that lies past the far end, whose corners then bound the slice alone.
  const float along = std::min(far, (far * far + b * b - near * near - a * a) / (2 * (far - near)));
  const float reach = std::max(std::hypot(far - along, b), std::hypot(along - near, a));

  ShadowCascade cascade;
  cascade.radius = std::ceil(reach / kRadiusStep) * kRadiusStep;
  cascade.texel = 2 * cascade.radius / static_cast<float>(map_size);
  const Vector3 up = std::abs(to_light.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  const Matrix4x4 rotation = Matrix4x4::LookAt({}, -to_light, up);
  Vector3 centre = rotation.MultiplyPoint3x4(origin + axis * along);
  centre.x = std::floor(centre.x / cascade.texel) * cascade.texel;
  centre.y = std::floor(centre.y / cascade.texel) * cascade.texel;
  const float r = cascade.radius;
  cascade.light_view_projection =
      Matrix4x4::Ortho(centre.x - r, centre.x + r, centre.y - r, centre.y + r, centre.z - r, centre.z + r) * rotation;
  cascade.centre = rotation.Transpose().MultiplyPoint3x4(centre);
  return cascade;
}

}  // namespace engine::desktop
