#pragma once
// A camera: what part of the world the screen shows, and the conversions between
// screen pixels and the world. Screen pixels have their origin at the bottom-left
// corner, y up; the screen's size is Screen's. The viewport is the part of the screen
// the camera draws on, in fractions of the screen. A screen or viewport point's z is
// the depth in metres in front of the camera. The camera looks down its object's +Z,
// +Y up; its object's scale does not count.

#include "platform/core/Component.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

struct ViewportRect {
  static constexpr const char* kTypeName = "ViewportRect";
  static void Describe(ClassBuilder<ViewportRect>& c);

  float x = 0;
  float y = 0;
  float width = 1;
  float height = 1;
};

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  static void Describe(ClassBuilder<Camera>& c);

  // The enabled camera on the first object tagged "MainCamera" that has one, among the
  // active objects of the current world in creation order; null when there is none.
  static Camera* Main();

  // Setters refuse values out of range with an error in the log.
  float FieldOfView() const { return field_of_view_; }  // vertical, degrees, between 0 and 180
  void SetFieldOfView(float degrees);
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float OrthographicSize() const { return orthographic_size_; }  // half the view's height, metres
  void SetOrthographicSize(float size);
  float NearClipPlane() const { return near_; }  // metres, above 0
  void SetNearClipPlane(float distance);
  float FarClipPlane() const { return far_; }  // metres, beyond the near plane
  void SetFarClipPlane(float distance);
  ViewportRect Rect() const { return rect_; }
  void SetRect(ViewportRect rect);

  // The viewport's width over its height, in pixels.
  float Aspect() const;
  // From the camera to a corner of its near plane: the room it needs clear all round, so
  // that nothing it comes up to cuts into the view.
  float NearPlaneReach() const;

  // A ray from the near plane through the pixel (perspective: away from the camera's
  // position; orthographic: along the camera's forward axis).
  Ray ScreenPointToRay(Vector2 pixel) const;
  Vector3 ScreenToWorldPoint(Vector3 pixel_and_depth) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same with viewport points: (0, 0) bottom-left to (1, 1) top-right.
  Ray ViewportPointToRay(Vector2 viewport) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport_and_depth) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 pixel) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // For drawing: world to view (view space looks down +Z), and view to clip space.
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

 private:
  // Half the view's width and height at `depth` in front of the camera.
  Vector2 HalfSize(float depth) const;

  float field_of_view_ = 60.0f;
  bool orthographic_ = false;
  float orthographic_size_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  ViewportRect rect_;
};

}  // namespace engine
