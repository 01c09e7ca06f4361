/*
 * Answers bounds, containment, ray and distance questions about one ColliderGeometry by switching
 * on its shape. Box queries are moved into the box's own frame, where its faces line up with the
 * axes; spheres and capsules are treated in world space as everything within a radius of a point
 * or a segment. The sphere and capsule ray formulas need a direction of unit length. RaycastShape
 * deals with origins inside the shape before it calls the ray helpers. A shape of None contains
 * nothing, is never hit and lies at infinite distance.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Any index other than 0 and 1 means Z.
Vector3 Axis(int axis) { return axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward(); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Entry distance into a sphere for a ray starting outside it.
std::optional<float> SphereEntry(Vector3 center, float radius, Vector3 origin, Vector3 direction) {
  const Vector3 offset = origin - center;
  const float b = Vector3::Dot(offset, direction);
  const float c = offset.SqrMagnitude() - radius * radius;
  // The origin is outside and the ray points away from the centre, so the sphere lies behind it.
  if (c > 0 && b > 0) return std::nullopt;
  const float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  // The smaller root of t * t + 2 * b * t + c = 0, which holds for a unit direction. From 5 in
  // front of a sphere of radius 1: b = -5, c = 24, the discriminant is 1 and the entry is 4.
  return std::max(0.0f, -b - std::sqrt(discriminant));
}

std::optional<ShapeHit> RaycastBox(const ColliderGeometry& box, Vector3 origin, Vector3 direction, float max_distance) {
  const Quaternion to_local = Quaternion::Inverse(box.rotation);
  const Vector3 o = to_local * (origin - box.position);
  const Vector3 d = to_local * direction;
  // The box is the overlap of three slabs, one for each axis. The ray is inside it from the last
  // slab entry to the first slab exit, so enter grows and exit shrinks as the loop goes on.
  float enter = -INFINITY;
  float exit = INFINITY;
  int enter_axis = 0;
  for (int i = 0; i < 3; ++i) {
    const float h = box.half_extents[i];
    // A ray parallel to these two faces would divide by about zero. It either stays between them
    // all the way, and the slab sets no bound, or misses the box.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - o[i]) / d[i];
    float t2 = (h - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enter_axis = i;
    }
    exit = std::min(exit, t2);
  }
  // The ray leaves one slab before it enters another, the box lies behind it, or the box is too
  // far off.
  if (enter > exit || exit < 0 || enter > max_distance) return std::nullopt;
  Vector3 normal;
  // The axis entered last names the face that was hit, and its normal points against the ray. With
  // half extents 1, a ray from (-3, 0, 0) along +X enters at 2 with normal (-1, 0, 0).
  normal[enter_axis] = d[enter_axis] > 0 ? -1.0f : 1.0f;
  return ShapeHit{std::max(enter, 0.0f), box.rotation * normal};
}

std::optional<ShapeHit> RaycastCapsule(const ColliderGeometry& capsule, Vector3 origin, Vector3 direction,
                                       float max_distance) {
  const Vector3 a = capsule.SegmentStart();
  const Vector3 b = capsule.SegmentEnd();
  const float r = capsule.radius;
  // A capsule is the union of a cylinder and two spheres: the ray enters it where it
  // first enters any of them.
  std::optional<float> best;
  auto consider = [&](std::optional<float> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  const Vector3 axis = b - a;
  const float axis_sq = axis.SqrMagnitude();
  // With no middle segment both ends coincide and the sphere tests below do all the work.
  if (axis_sq > 0) {
    const Vector3 oa = origin - a;
    const float axis_dot_dir = Vector3::Dot(axis, direction);
    const float axis_dot_oa = Vector3::Dot(axis, oa);
    // The quadratic for the endless cylinder, multiplied through by axis_sq so that the axis need
    // not be normalised.
    const float qa = axis_sq - axis_dot_dir * axis_dot_dir;
    const float qb = axis_sq * Vector3::Dot(direction, oa) - axis_dot_oa * axis_dot_dir;
    const float qc = axis_sq * oa.SqrMagnitude() - axis_dot_oa * axis_dot_oa - r * r * axis_sq;
    const float h = qb * qb - qa * qc;
    // For a ray along the axis qa is about 0 and the division would fail; such a ray can enter
    // through the caps instead.
    if (qa > 1e-12f * axis_sq && h >= 0) {
      const float t = (-qb - std::sqrt(h)) / qa;
      const float y = axis_dot_oa + t * axis_dot_dir;
      // y is the position along the axis times its length: 0 at a and axis_sq at b. Beyond that
      // range the endless cylinder is hit where the capsule has no side wall.
      if (t >= 0 && y >= 0 && y <= axis_sq) consider(t);
    }
  }
  consider(SphereEntry(a, r, origin, direction));
  consider(SphereEntry(b, r, origin, direction));
  if (!best || *best > max_distance) return std::nullopt;
  const Vector3 point = origin + direction * *best;
  // The direction from the nearest point of the middle segment is the surface normal on the side
  // wall and on the caps alike.
  return ShapeHit{*best, (point - ClosestOnSegment(a, b, point)).Normalized()};
}

// Distance from a point to a box centred at the origin with half extents h.
float PointBoxDistance(Vector3 p, Vector3 h) {
  // Sides on which p lies within the box go negative and are cut to 0, so a point inside has
  // distance 0. For h = (1, 1, 1), p = (4, 5, 0) leaves (3, 4, 0), distance 5.
  const Vector3 outside = Vector3::Max(Abs(p) - h, Vector3::Zero());
  return outside.Magnitude();
}

}  // namespace

Vector3 ColliderGeometry::SegmentStart() const { return position - rotation * Axis(axis) * half_segment; }
Vector3 ColliderGeometry::SegmentEnd() const { return position + rotation * Axis(axis) * half_segment; }

Bounds ColliderGeometry::WorldBounds() const {
  switch (shape) {
    case Shape::Box: {
      // Each turned half axis adds its absolute share to every world axis. A box with half extents
      // 1 turned 45 degrees about Y reaches 0.71 + 0.71 = 1.41 along X. The sum is doubled because
      // Bounds takes the full size.
      const Vector3 x = Abs(rotation * Vector3::Right()) * half_extents.x;
      const Vector3 y = Abs(rotation * Vector3::Up()) * half_extents.y;
      const Vector3 z = Abs(rotation * Vector3::Forward()) * half_extents.z;
      return {position, (x + y + z) * 2.0f};
    }
    case Shape::Sphere: return {position, Vector3::One() * (2 * radius)};
    case Shape::Capsule: {
      const Vector3 extents = Abs(rotation * Axis(axis)) * half_segment + Vector3::One() * radius;
      return {position, extents * 2.0f};
    }
    case Shape::None: break;
  }
  return {};
}

bool ColliderGeometry::IsFinite() const {
  return Finite(position) && std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
         std::isfinite(rotation.w) && Finite(half_extents) && std::isfinite(radius) && std::isfinite(half_segment);
}

// The comparisons are strict, so a point exactly on the surface counts as outside.
bool ShapeContains(const ColliderGeometry& shape, Vector3 point) {
  switch (shape.shape) {
    case ColliderGeometry::Shape::Box: {
      const Vector3 local = Quaternion::Inverse(shape.rotation) * (point - shape.position);
      return std::fabs(local.x) < shape.half_extents.x && std::fabs(local.y) < shape.half_extents.y &&
             std::fabs(local.z) < shape.half_extents.z;
    }
    case ColliderGeometry::Shape::Sphere: return (point - shape.position).SqrMagnitude() < shape.radius * shape.radius;
    case ColliderGeometry::Shape::Capsule: {
      const Vector3 closest = ClosestOnSegment(shape.SegmentStart(), shape.SegmentEnd(), point);
      return (point - closest).SqrMagnitude() < shape.radius * shape.radius;
    }
    case ColliderGeometry::Shape::None: break;
  }
  return false;
}

std::optional<ShapeHit> RaycastShape(const ColliderGeometry& shape, Vector3 origin, Vector3 direction,
                                     float max_distance) {
  // There is no entry point from inside, so the hit is at the origin itself, with a normal facing
  // back along the ray.
  if (ShapeContains(shape, origin)) return ShapeHit{0, -direction};
  switch (shape.shape) {
    case ColliderGeometry::Shape::Box: return RaycastBox(shape, origin, direction, max_distance);
    case ColliderGeometry::Shape::Sphere: {
      const std::optional<float> t = SphereEntry(shape.position, shape.radius, origin, direction);
      if (!t || *t > max_distance) return std::nullopt;
      return ShapeHit{*t, (origin + direction * *t - shape.position).Normalized()};
    }
    case ColliderGeometry::Shape::Capsule: return RaycastCapsule(shape, origin, direction, max_distance);
    case ColliderGeometry::Shape::None: break;
  }
  return std::nullopt;
}

float SegmentDistance(const ColliderGeometry& shape, Vector3 a, Vector3 b) {
  switch (shape.shape) {
    case ColliderGeometry::Shape::Sphere:
      return std::max(0.0f, (ClosestOnSegment(a, b, shape.position) - shape.position).Magnitude() - shape.radius);
    case ColliderGeometry::Shape::Capsule:
      return std::max(0.0f, SegmentSegmentDistance(a, b, shape.SegmentStart(), shape.SegmentEnd()) - shape.radius);
    case ColliderGeometry::Shape::Box: {
      // Turning and shifting do not change lengths, so a distance measured in the box's frame is
      // the world distance.
      const Quaternion to_local = Quaternion::Inverse(shape.rotation);
      const Vector3 la = to_local * (a - shape.position);
      const Vector3 lb = to_local * (b - shape.position);
      const Vector3 along = lb - la;
      const float length = along.Magnitude();
      ColliderGeometry local_box;
      local_box.shape = ColliderGeometry::Shape::Box;
      local_box.half_extents = shape.half_extents;
      // A segment that touches or crosses the box is at distance 0, also when it starts inside.
      // The length test keeps a segment of no length from dividing by zero; the search below
      // handles it as a single point.
      if (length > 0 && RaycastBox(local_box, la, along / length, length)) return 0;
      // The distance from a point moving along the segment to a convex box is convex
      // in the point's position, so a golden-section search finds its least value.
      const auto at = [&](float t) { return PointBoxDistance(la + along * t, shape.half_extents); };
      // With this ratio one of the two old probes lands where the narrowed range needs one, so
      // each round evaluates a single new point: from probes 0.382 and 0.618, keeping the left
      // part reuses 0.382 and adds 0.236. After 48 rounds the range is about 1e-10 wide.
      constexpr float kGolden = 0.618034f;
      float lo = 0, hi = 1;
      float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
      float f1 = at(x1), f2 = at(x2);
      for (int i = 0; i < 48; ++i) {
        if (f1 < f2) {
          hi = x2;
          x2 = x1;
          f2 = f1;
          x1 = hi - kGolden * (hi - lo);
          f1 = at(x1);
        } else {
          lo = x1;
          x1 = x2;
          f1 = f2;
          x2 = lo + kGolden * (hi - lo);
          f2 = at(x2);
        }
      }
      // The probes close in on the ends without landing on them, so a minimum at an end is
      // measured there directly.
      return std::min({f1, f2, at(0), at(1)});
    }
    case ColliderGeometry::Shape::None: break;
  }
  return INFINITY;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 ab = b - a;
  const float length_sq = ab.SqrMagnitude();
  // Both ends coincide, and the division below would be 0 / 0.
  if (length_sq == 0) return a;
  return a + ab * std::clamp(Vector3::Dot(p - a, ab) / length_sq, 0.0f, 1.0f);
}

float SegmentSegmentDistance(Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1) {
  const Vector3 d1 = a1 - a0;
  const Vector3 d2 = b1 - b0;
  const Vector3 r = a0 - b0;
  const float a = d1.SqrMagnitude();
  const float e = d2.SqrMagnitude();
  const float f = Vector3::Dot(d2, r);
  // s and t are the fractions along the first and second segment of the closest pair of points. A
  // segment of no length keeps its fraction at 0.
  float s = 0, t = 0;
  if (a == 0 && e == 0) return r.Magnitude();
  if (a == 0) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e == 0) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denominator = a * e - b * b;
      // The closest point of the two endless lines, held to the first segment. Parallel lines make
      // the denominator 0; any s then serves as a start, and 0 is taken.
      s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t runs off an end of the second segment, it is held there and s is worked out again
      // as the closest point to that end; the earlier s belonged to the unclamped t.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((a0 + d1 * s) - (b0 + d2 * t)).Magnitude();
}

}  // namespace engine
