/*
 * Routes casts to the PhysicsWorld of whichever World is current at the call, and keeps the
 * settings in one process-wide record. Linecast and the Ray overload reduce to Raycast, and
 * SphereCast to CapsuleCast, so two calls reach the simulation. The setters log bad input and
 * leave the record as it was.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

struct Settings {
  Vector3 gravity = Physics::kDefaultGravity;
  std::array<std::uint32_t, kLayerCount> ignored{};  // bit j of row i: layers i and j do not collide
};

// Built on first use, with default gravity and no ignored pairs, so it is ready whenever the first
// caller comes.
Settings& Current() {
  static Settings settings;
  return settings;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float max_distance, int layer_mask,
                                           TriggerHits triggers) {
  return PhysicsWorld::Of(World::Current()).Raycast(origin, direction, max_distance, layer_mask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float max_distance, int layer_mask, TriggerHits triggers) {
  return Raycast(ray.origin, ray.direction, max_distance, layer_mask, triggers);
}

std::optional<RaycastHit> Physics::Linecast(Vector3 start, Vector3 end, int layer_mask, TriggerHits triggers) {
  const Vector3 along = end - start;
  // The length of `along` is the range: from (0, 0, 0) to (0, 3, 4) the cast stops at 5 metres.
  // Equal ends give a zero direction, which hits nothing.
  return Raycast(start, along, along.Magnitude(), layer_mask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float max_distance,
                                              int layer_mask, TriggerHits triggers) {
  // A capsule whose cap centres coincide is a sphere.
  return CapsuleCast(origin, origin, radius, direction, max_distance, layer_mask, triggers);
}

std::optional<RaycastHit> Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                               float max_distance, int layer_mask, TriggerHits triggers) {
  return PhysicsWorld::Of(World::Current())
      .Sweep(point1, point2, radius, direction, max_distance, layer_mask, triggers);
}

Vector3 Physics::Gravity() { return Current().gravity; }

void Physics::SetGravity(Vector3 gravity) {
  if (!Finite(gravity)) {
    Log::Error("Physics: gravity must be finite; the value is refused");
    return;
  }
  Current().gravity = gravity;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
    Log::Warning("Physics: layers are 0 to 31, not " + std::to_string(layer1) + " and " + std::to_string(layer2));
    return;
  }
  auto& ignored = Current().ignored;
  // Both rows are written to keep the table symmetric, which lets GetIgnoreLayerCollision read
  // just one. Layers 8 and 10 change bit 10 of row 8 and bit 8 of row 10.
  const auto set = [&](int row, int column) {
    if (ignore) {
      ignored[static_cast<std::size_t>(row)] |= 1u << column;
    } else {
      ignored[static_cast<std::size_t>(row)] &= ~(1u << column);
    }
  };
  set(layer1, layer2);
  set(layer2, layer1);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // An invalid layer counts as not ignored, so LayersCollide answers true for it.
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return ((Current().ignored[static_cast<std::size_t>(layer1)] >> layer2) & 1u) != 0;
}

void Physics::ResetSettings() { Current() = Settings(); }

}  // namespace engine
