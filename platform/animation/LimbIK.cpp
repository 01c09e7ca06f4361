/*
 * Solves two-bone limbs as a triangle and swings single bones by a limited angle. ReachWithLimb
 * takes the bone lengths and the distance to the target, works out where the middle joint belongs,
 * then turns the upper bone before the lower. Both functions write rotations only, and return
 * without a change when a distance is too small to give a direction.
 */
#include "platform/animation/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {
namespace {

Vector3 Across(Vector3 v, Vector3 unit_axis) { return v - unit_axis * Vector3::Dot(v, unit_axis); }

}  // namespace

void ReachWithLimb(Transform& upper, Transform& lower, Transform& end, Vector3 goal, float weight, Vector3 bend) {
  const Vector3 a = upper.Position();
  const Vector3 b = lower.Position();
  const Vector3 c = end.Position();
  const float upper_length = (b - a).Magnitude();
  const float lower_length = (c - b).Magnitude();
  const Vector3 target = Vector3::Lerp(c, goal, weight);
  const Vector3 to_target = target - a;
  const float distance = to_target.Magnitude();
  if (distance < 1e-5f || upper_length < 1e-5f || lower_length < 1e-5f) return;
  const Vector3 direction = to_target / distance;
  // Keeps the triangle solvable: bones of 3 and 2 reach 4.9999 for a target 10 away, and 1.0001
  // for one 0.5 away.
  const float reach = std::clamp(distance, std::fabs(upper_length - lower_length) + 1e-4f, upper_length + lower_length - 1e-4f);
  // The way the joint already points off the line from root to end, or the hint.
  const Vector3 chain = (c - a).Normalized();
  Vector3 pole = chain == Vector3::Zero() ? Vector3::Zero() : Across(b - a, chain);
  if (pole.SqrMagnitude() < 1e-4f) pole = bend;
  pole = Across(pole, direction).Normalized();
  if (pole == Vector3::Zero()) pole = Across(bend, direction).Normalized();
  // Law of cosines: bones of 5 and 5 with a reach of 8 give along 4 and height 3.
  const float along = (upper_length * upper_length - lower_length * lower_length + reach * reach) / (2 * reach);
  const float height = std::sqrt(std::max(upper_length * upper_length - along * along, 0.0f));
  const Vector3 joint = a + direction * along + pole * height;
  const Quaternion end_rotation = end.Rotation();
  upper.SetRotation(Quaternion::FromToRotation(b - a, joint - a) * upper.Rotation());
  // Read again because turning the upper bone has carried the joint and the end with it.
  const Vector3 moved_joint = lower.Position();
  lower.SetRotation(Quaternion::FromToRotation(end.Position() - moved_joint, a + direction * reach - moved_joint) *
                    lower.Rotation());
  end.SetRotation(end_rotation);
}

void TurnTowards(Transform& bone, Vector3 eye, Vector3 target, float weight, float max_degrees) {
  const Vector3 wanted = target - eye;
  if (weight <= 0 || wanted.SqrMagnitude() < 1e-8f) return;
  float angle = 0;
  Vector3 axis;
  Quaternion::FromToRotation(bone.Forward(), wanted).ToAngleAxis(angle, axis);
  // 270 degrees about an axis is 90 about its opposite; the limit below needs the short way round.
  if (angle > 180) {
    angle = 360 - angle;
    axis = -axis;
  }
  angle = std::min(angle, max_degrees) * std::min(weight, 1.0f);
  bone.SetRotation(Quaternion::AngleAxis(angle, axis) * bone.Rotation());
}

}  // namespace engine
