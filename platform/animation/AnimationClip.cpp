/*
 * Turns authored Euler keys into quaternion poses once, at construction, so that Sample only has
 * to find two neighbouring keys and blend them. Sample relies on keys_ being sorted and not empty.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

Pose PoseOf(const ClipKey& key) {
  Pose pose;
  for (const BoneTurn& turn : key.turns) pose[turn.bone] = Quaternion::Euler(turn.euler);
  pose.hipsOffset = key.hips;
  return pose;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<ClipKey> keys)
    : name_(std::move(name)), length_(length), loop_(loop) {
  // Clamping the times afterwards cannot upset this order.
  std::sort(keys.begin(), keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  for (const ClipKey& key : keys) keys_.push_back({Mathf::Clamp01(key.time), PoseOf(key)});
  if (keys_.empty()) keys_.push_back({0, Pose{}});
}

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<Key> keys)
    : name_(std::move(name)), length_(length), loop_(loop), keys_(std::move(keys)) {}

void AnimationClip::Sample(float phase, Pose& out) const {
  const std::size_t count = keys_.size();
  if (count == 1) {
    out = keys_[0].pose;
    return;
  }
  // The segment holding `phase`; a looping clip's last segment wraps into the first key.
  std::size_t next = 0;
  while (next < count && keys_[next].time <= phase) ++next;
  const Key* from;
  const Key* to;
  float start;
  float end;
  if (next == 0 || next == count) {
    if (!loop_) {
      out = keys_[next == 0 ? 0 : count - 1].pose;
      return;
    }
    from = &keys_[count - 1];
    to = &keys_[0];
    start = from->time;
    // The first key is placed one cycle later. With keys at 0.2 and 0.8, phase 0.1 becomes 1.1 in
    // a segment from 0.8 to 1.2, so t is 0.75.
    end = to->time + 1.0f;
    if (next == 0) phase += 1.0f;
  } else {
    from = &keys_[next - 1];
    to = &keys_[next];
    start = from->time;
    end = to->time;
  }
  // A last key at 1 and a first at 0 leave a wrap segment of no length; t is then 1, the first
  // key.
  const float t = end > start ? (phase - start) / (end - start) : 1.0f;
  out = from->pose;
  BlendPose(out, to->pose, Mathf::SmoothStep(0.0f, 1.0f, t));
}

AnimationClip AnimationClip::Mirrored(std::string name) const {
  std::vector<Key> keys;
  for (const Key& key : keys_) keys.push_back({key.time, Mirror(key.pose)});
  return AnimationClip(std::move(name), length_, loop_, std::move(keys));
}

}  // namespace engine
