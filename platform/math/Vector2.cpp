/*
 * Holds the Vector2 functions that are not inline. Apart from indexing and printing, they convert
 * to Vector3, run its function of the same name and convert the result back, so both types share
 * one set of thresholds and edge cases.
 */
#include "platform/math/Vector2.h"

#include <ostream>
#include <stdexcept>

#include "platform/math/Vector3.h"

namespace engine {

float& Vector2::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
  }
  throw std::out_of_range("Vector2 index");
}

// Casting const away lets both overloads share one switch and its exception; the element is only
// read and returned by value.
float Vector2::operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

Vector2 Vector2::Normalized() const { return static_cast<Vector2>(Vector3(*this).Normalized()); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return static_cast<Vector2>(Vector3::MoveTowards(current, target, maxDistanceDelta));
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  return static_cast<Vector2>(Vector3::ClampMagnitude(v, maxLength));
}

float Vector2::Angle(Vector2 from, Vector2 to) { return Vector3::Angle(from, to); }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  // Vector3::SmoothDamp needs a Vector3 to refer to, so the velocity goes through a local copy and
  // must be written back below, or the caller would lose the update.
  Vector3 velocity = currentVelocity;
  const Vector3 result = Vector3::SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
  currentVelocity = static_cast<Vector2>(velocity);
  return static_cast<Vector2>(result);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << '(' << v.x << ", " << v.y << ')'; }

}  // namespace engine
