#pragma once
// Clips: named poses of the humanoid skeleton over time. Each is a few key poses with
// eased turns between them, a length in seconds and a loop flag; a looping clip runs
// from its last key back into its first.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/HumanSkeleton.h"

namespace engine {

// A bone's turn in a key, as Euler angles in degrees from its rest rotation.
struct BoneTurn {
  HumanBone bone;
  Vector3 euler;
};

struct ClipKey {
  float time;  // fraction of the clip, 0..1
  std::vector<BoneTurn> turns;  // bones left out rest
  Vector3 hips;                 // hips offset
};

class AnimationClip {
 public:
  AnimationClip(std::string name, float length, bool loop, std::vector<ClipKey> keys);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  bool Loop() const { return loop_; }

  // The pose at `phase` of one cycle, 0..1.
  void Sample(float phase, Pose& out) const;
  // The same clip with left and right swapped.
  AnimationClip Mirrored(std::string name) const;

 private:
  struct Key {
    float time;
    Pose pose;
  };
  AnimationClip(std::string name, float length, bool loop, std::vector<Key> keys);

  std::string name_;
  float length_;
  bool loop_;
  std::vector<Key> keys_;  // by time, at least one
};

// Every clip of the game, by name; null for a name that has none.
const AnimationClip* FindClip(std::string_view name);
const std::vector<AnimationClip>& AllClips();

}  // namespace engine
