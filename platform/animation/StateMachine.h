#pragma once
// Running one layer of a controller: time in the current state, the transitions it may
// take, the cross-fade under way, and the pose of it all. The Animator holds one
// LayerPlayback per layer; the controller itself is never changed.

#include <vector>

#include "platform/animation/AnimatorController.h"

namespace engine {

struct LayerPlayback {
  int current = 0;
  float time = 0;  // normalised time of the current state: whole cycles plus the fraction
  int next = -1;   // the state a transition under way leads to
  float nextTime = 0;
  float elapsed = 0;  // seconds into that transition
  float duration = 0;
  float weight = 1;

  bool InTransition() const { return next >= 0; }
  // Starts `state` at once, ending any transition.
  void Enter(int state, float normalized_time);
};

struct ParameterSet {
  const AnimatorController* controller = nullptr;
  std::vector<ParameterValue> values;

  bool Holds(const AnimatorCondition& condition) const;
};

// Seconds of one cycle of the state at speed 1; a blend mixes its motions' lengths.
float StateLength(const AnimatorState& state, const ParameterSet& parameters);

// Advances the layer by `delta` seconds of animator time: the current state (and the
// transition's destination) move on, a transition that has run its duration ends, and
// at most one new transition starts, the layer's any-state ones first. Returns whether
// the current state changed.
bool AdvanceLayer(const AnimatorLayer& layer, const ParameterSet& parameters, LayerPlayback& playback, float delta);

// The layer's pose: the current state, cross-faded into the next during a transition.
void SampleLayer(const AnimatorLayer& layer, const ParameterSet& parameters, const LayerPlayback& playback, Pose& out);

}  // namespace engine
