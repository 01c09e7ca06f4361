/*
 * Turns points between screen pixels, viewport fractions and the world, and builds the matrices
 * for drawing. The viewport is the middle step: the screen versions call the viewport versions,
 * and only those apply the transform. HalfSize gives the view's extent for both projections, so
 * the conversions, the orthographic matrix and the near plane's reach agree on it. The setters log
 * and keep the old value when they refuse a new one. Nothing derived is stored, so each call
 * follows the current screen size and transform.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

constexpr float kRadians = 0.0174532925f;

// Any text returned counts as a refusal in SetFieldOfView. NaN fails both comparisons and is
// refused too. The ends are excluded because HalfSize takes the tangent of half the angle: 0 would
// give a view of no height to divide by, and 180 an unbounded one.
std::string FieldOfViewRule(const float& degrees) {
  return degrees > 0 && degrees < 180 ? "" : "must lie between 0 and 180 degrees";
}

// A depth of 0 would divide by zero; a point in the camera's own plane maps as if
// just in front of it.
float SafeDepth(float z) { return std::fabs(z) < 1e-6f ? std::copysign(1e-6f, z) : z; }

}  // namespace

void ViewportRect::Describe(ClassBuilder<ViewportRect>& c) {
  c.Field("x", &ViewportRect::x).Doc("fraction of the screen's width");
  c.Field("y", &ViewportRect::y).Doc("fraction of the screen's height");
  c.Field("width", &ViewportRect::width).Positive();
  c.Field("height", &ViewportRect::height).Positive();
}

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.Field("fieldOfView", &Camera::field_of_view_).Check(FieldOfViewRule).Doc("vertical, degrees");
  c.Field("orthographic", &Camera::orthographic_);
  c.Field("orthographicSize", &Camera::orthographic_size_).Positive().Doc("half the view's height, metres");
  c.Field("nearClipPlane", &Camera::near_).Positive().Doc("metres");
  c.Field("farClipPlane", &Camera::far_).Positive().Doc("metres, beyond the near plane");
  c.Field("rect", &Camera::rect_).Doc("the part of the screen it draws on, in fractions");
}

Camera* Camera::Main() {
  if (!World::Exists()) return nullptr;
  for (GameObject* object : World::Current().FindAllWithTag("MainCamera")) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      // A tagged object whose cameras are all off is passed over, and the search goes on with the
      // next one.
      if (camera->IsActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  if (const std::string problem = FieldOfViewRule(degrees); !problem.empty()) {
    Log::Error("Camera on \"" + Owner().Path() + "\": the field of view " + problem + "; the value is refused");
    return;
  }
  field_of_view_ = degrees;
}

void Camera::SetOrthographicSize(float size) {
  // Written as !(size > 0) rather than size <= 0 so that NaN is refused as well; isfinite then
  // catches infinity.
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Error("Camera on \"" + Owner().Path() + "\": the orthographic size must be above 0; the value is refused");
    return;
  }
  orthographic_size_ = size;
}

// Not compared with far_, so the two planes can be set in either order; ProjectionMatrix keeps the
// far one beyond the near one.
void Camera::SetNearClipPlane(float distance) {
  if (!(distance > 0) || !std::isfinite(distance)) {
    Log::Error("Camera on \"" + Owner().Path() + "\": the near plane must be above 0; the value is refused");
    return;
  }
  near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
  if (!(distance > 0) || !std::isfinite(distance)) {
    Log::Error("Camera on \"" + Owner().Path() + "\": the far plane must be above 0; the value is refused");
    return;
  }
  far_ = distance;
}

void Camera::SetRect(ViewportRect rect) {
  // One sum tests all four numbers, since a NaN or an infinity in any of them leaves it
  // non-finite. x and y may be negative, and the rectangle may reach past the screen's edge.
  if (!(rect.width > 0 && rect.height > 0) || !std::isfinite(rect.x + rect.y + rect.width + rect.height)) {
    Log::Error("Camera on \"" + Owner().Path() + "\": the viewport needs a finite size above 0; the value is refused");
    return;
  }
  rect_ = rect;
}

float Camera::Aspect() const {
  const float width = rect_.width * static_cast<float>(Screen::Width());
  const float height = rect_.height * static_cast<float>(Screen::Height());
  // A left half (width 0.5) of a 1920 x 1080 screen gives 960 / 1080, about 0.89. A screen of no
  // height gives 1 instead of a division by zero.
  return height > 0 ? width / height : 1.0f;
}

// The length of the diagonal to the corner. With 60 degrees, near 0.3 and an aspect of 16:9, the
// half size is about 0.31 by 0.17, and the reach about 0.46.
float Camera::NearPlaneReach() const {
  const Vector2 half = HalfSize(near_);
  return Vector3{half.x, half.y, near_}.Magnitude();
}

Vector2 Camera::HalfSize(float depth) const {
  // Orthographic views ignore the depth. In perspective the size grows in step with it: 60 degrees
  // at depth 10 gives a half height of about 5.77, and a negative depth gives negative halves.
  const float half_height = orthographic_ ? orthographic_size_ : depth * std::tan(field_of_view_ * 0.5f * kRadians);
  return {half_height * Aspect(), half_height};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 pixel) const {
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  // On a 1920 wide screen with rect x 0.5 and width 0.5, pixel 1440 becomes (1440 - 960) / 960 =
  // 0.5. Pixels outside the rectangle give values below 0 or above 1; nothing is clamped.
  return {(pixel.x - rect_.x * width) / (rect_.width * width), (pixel.y - rect_.y * height) / (rect_.height * height),
          pixel.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  return {(rect_.x + viewport.x * rect_.width) * width, (rect_.y + viewport.y * rect_.height) * height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector2 half = HalfSize(viewport.z);
  // Moves 0..1 to -1..1 about the view's centre: x 0.75 becomes 0.5, half way from the centre to
  // the right edge.
  const Vector3 in_view{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z};
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * in_view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& transform = GetTransform();
  const Vector3 in_view = Quaternion::Inverse(transform.Rotation()) * (world - transform.Position());
  // Behind a perspective camera the depth is negative, so the halves are too, and x and y come out
  // mirrored through the centre; callers must look at the sign of z before using them. The
  // orthographic 1.0f is a filler, as HalfSize ignores it.
  const Vector2 half = HalfSize(orthographic_ ? 1.0f : SafeDepth(in_view.z));
  return {in_view.x / half.x * 0.5f + 0.5f, in_view.y / half.y * 0.5f + 0.5f, in_view.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  const Vector3 start = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  const Transform& transform = GetTransform();
  // The perspective direction is the offset from the camera to the start point, which has length
  // because near_ is above 0. Orthographic rays differ only in where they start.
  return {start, orthographic_ ? transform.Forward() : start - transform.Position()};
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
  // The depth of 0 is dropped again on the next line; the ray starts at near_ whatever is passed
  // here.
  const Vector3 viewport = ScreenToViewportPoint({pixel.x, pixel.y, 0});
  return ViewportPointToRay({viewport.x, viewport.y});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 pixel_and_depth) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(pixel_and_depth));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& transform = GetTransform();
  // Unit scale stands in for the object's own, so a scaled object does not stretch the view. The
  // inverse turns camera-to-world into world-to-camera.
  return Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // Keeps the depth range from being empty or reversed: near 0.3 with far 0.2 draws with 0.3003.
  // far_ itself stays as set.
  const float far_plane = std::max(far_, near_ * 1.001f);
  if (orthographic_) {
    const Vector2 half = HalfSize(1.0f);
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, near_, far_plane);
  }
  return Matrix4x4::Perspective(field_of_view_, Aspect(), near_, far_plane);
}

}  // namespace engine
