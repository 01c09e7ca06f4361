#pragma once
// Physics queries and settings for game code. Queries act on the current world and see
// its colliders where their transforms stand now. Each returns the nearest hit within
// the distance against a layer mask, or nothing:
// - Raycast and Linecast ignore colliders that contain their start;
// - SphereCast and CapsuleCast ignore colliders their shape overlaps where it starts.
// Trigger colliders are ignored unless `triggers` says otherwise. Distances are metres;
// an infinite one stops at kQueryRange. A direction is normalised (a zero one, or any
// value that is not finite, hits nothing).
//
// Settings are process-wide and survive scene loads: gravity, and whether each pair of
// layers collides (all do unless switched off). Casts do not look at the layer pairs.

#include <limits>
#include <optional>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

enum class TriggerHits { Ignore, Collide };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kQueryRange = 10'000.0f;
  static constexpr Vector3 kDefaultGravity = {0, -9.81f, 0};

  static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float max_distance = kInfinity,
                                           int layer_mask = LayerMask::kEverything,
                                           TriggerHits triggers = TriggerHits::Ignore);
  static std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance = kInfinity,
                                           int layer_mask = LayerMask::kEverything,
                                           TriggerHits triggers = TriggerHits::Ignore);
  // From start towards end, no further.
  static std::optional<RaycastHit> Linecast(Vector3 start, Vector3 end, int layer_mask = LayerMask::kEverything,
                                            TriggerHits triggers = TriggerHits::Ignore);
  // A radius of 0 casts a ray.
  static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float max_distance = kInfinity, int layer_mask = LayerMask::kEverything,
                                              TriggerHits triggers = TriggerHits::Ignore);
  // The capsule whose caps are centred on point1 and point2.
  static std::optional<RaycastHit> CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                               float max_distance = kInfinity,
                                               int layer_mask = LayerMask::kEverything,
                                               TriggerHits triggers = TriggerHits::Ignore);

  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);  // finite only
  // Layers outside 0..31 are refused with a warning.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static bool LayersCollide(int layer1, int layer2) { return !GetIgnoreLayerCollision(layer1, layer2); }
  // Gravity and the layer pairs as at start; hosts and tests begin with it.
  static void ResetSettings();
};

}  // namespace engine
