#pragma once
// A collider's shape as it stands in the world, and the exact tests the queries make
// on it: whether a point is inside, where a ray enters it, how far a segment keeps
// from it (a sphere or a capsule overlaps it when that is below its radius).

#include <optional>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct ColliderGeometry {
  enum class Shape { None, Box, Sphere, Capsule };

  Shape shape = Shape::None;
  Vector3 position;      // the shape's centre
  Quaternion rotation;   // the shape's axes
  Vector3 half_extents;  // box, in metres
  float radius = 0;      // sphere and capsule, in metres
  float half_segment = 0;  // capsule: from the centre to each cap's centre
  int axis = 1;            // capsule: 0, 1 or 2 for its local x, y or z axis

  // The capsule's cap centres.
  Vector3 SegmentStart() const;
  Vector3 SegmentEnd() const;
  Bounds WorldBounds() const;
  bool IsFinite() const;
};

struct ShapeHit {
  float distance = 0;
  Vector3 normal;
};

// Strictly inside: a point on the surface is not.
bool ShapeContains(const ColliderGeometry& shape, Vector3 point);

// Where a ray from `origin` along the unit `direction` first meets the surface, within
// `max_distance`. A ray that starts inside meets it where it starts.
std::optional<ShapeHit> RaycastShape(const ColliderGeometry& shape, Vector3 origin, Vector3 direction,
                                     float max_distance);

// The shortest distance between the segment a-b (a point when a == b) and the shape's
// volume: 0 when they meet.
float SegmentDistance(const ColliderGeometry& shape, Vector3 a, Vector3 b);

// Closest points: on the segment a-b to the point p, and between two segments.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);
float SegmentSegmentDistance(Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1);

}  // namespace engine
