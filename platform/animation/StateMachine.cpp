/*
 * Runs one layer on normalised time, where 1 is a full cycle. AdvanceLayer moves the clocks,
 * finishes a cross-fade that has run out, and then looks for a transition to take; SampleLayer
 * turns the resulting playback into a pose without changing it. Both go through Locate for states
 * that blend several motions, so length and pose follow the same parameters. State, transition and
 * parameter indices are used unchecked and must be valid.
 */
#include "platform/animation/StateMachine.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Where a blend stands: the motion below and above, and how far towards the upper one.
struct BlendPoint {
  std::size_t lower = 0;
  std::size_t upper = 0;
  float t = 0;
};

// Needs at least one motion, with thresholds in ascending order. Positions outside the range hold
// the first or last motion. With thresholds 0, 2 and 6, a position of 3 gives motions 1 and 2 at t
// 0.25. The divisor cannot be zero, since the position is below the upper threshold and not below
// the lower one.
BlendPoint Locate(const AnimatorState& state, const ParameterSet& parameters) {
  float position = 0;
  for (const int parameter : state.blendParameters) {
    const float value = parameters.values[static_cast<std::size_t>(parameter)].f;
    position += value * value;
  }
  // One parameter places the blend by its value, two by the length of their vector.
  position = state.blendParameters.size() == 1 ? parameters.values[static_cast<std::size_t>(state.blendParameters[0])].f
                                               : std::sqrt(position);
  const std::vector<BlendMotion>& motions = state.motions;
  if (position <= motions.front().threshold) return {0, 0, 0};
  for (std::size_t i = 1; i < motions.size(); ++i) {
    if (position < motions[i].threshold) {
      return {i - 1, i, (position - motions[i - 1].threshold) / (motions[i].threshold - motions[i - 1].threshold)};
    }
  }
  return {motions.size() - 1, motions.size() - 1, 0};
}

// A looping time of 2.25 gives 0.25; without looping it gives 1, which holds the last frame.
float Phase(const AnimatorState& state, float normalized_time) {
  if (!state.loop) return Mathf::Clamp01(normalized_time);
  return normalized_time - std::floor(normalized_time);
}

void SampleState(const AnimatorState& state, const ParameterSet& parameters, float normalized_time, Pose& out) {
  const float phase = Phase(state, normalized_time);
  if (state.clip != nullptr) {
    state.clip->Sample(phase, out);
    return;
  }
  const BlendPoint point = Locate(state, parameters);
  // Both motions are sampled at the same phase, so clips of different lengths stay in step while
  // they blend.
  state.motions[point.lower].clip->Sample(phase, out);
  if (point.upper == point.lower) return;
  Pose upper;
  state.motions[point.upper].clip->Sample(phase, upper);
  BlendPose(out, upper, point.t);
}

bool ExitReached(const AnimatorTransition& transition, bool loop, float before, float now) {
  if (!transition.exitTime) return true;
  const float exit = *transition.exitTime;
  if (now < exit) return false;
  // A looping state offers its exit once a cycle, as its time passes exit + n.
  if (!loop) return true;
  // With exit 0.75, going from 1.7 to 1.8 lifts the floor from 0 to 1 and offers the exit; going
  // on to 1.9 does not. The conditions must therefore hold in the very step that passes the exit.
  return std::floor(now - exit) > std::floor(before - exit);
}

}  // namespace

// Leaves the weight alone, as it belongs to the layer and not to the state.
void LayerPlayback::Enter(int state, float normalized_time) {
  current = state;
  time = normalized_time;
  next = -1;
  nextTime = 0;
  elapsed = 0;
  duration = 0;
}

bool ParameterSet::Holds(const AnimatorCondition& condition) const {
  const ParameterValue& value = values[static_cast<std::size_t>(condition.parameter)];
  const float number = condition.whole ? static_cast<float>(value.i) : value.f;
  switch (condition.mode) {
    case ConditionMode::IsTrue: return value.b;
    case ConditionMode::IsFalse: return !value.b;
    // Compares the integer value whatever `whole` says, with the threshold's fraction cut off.
    case ConditionMode::Equals: return value.i == static_cast<int>(condition.threshold);
    case ConditionMode::Greater: return number > condition.threshold;
    case ConditionMode::Less: return number < condition.threshold;
  }
  return false;
}

float StateLength(const AnimatorState& state, const ParameterSet& parameters) {
  if (state.clip != nullptr) return state.clip->Length();
  const BlendPoint point = Locate(state, parameters);
  return Mathf::LerpUnclamped(state.motions[point.lower].clip->Length(), state.motions[point.upper].clip->Length(), point.t);
}

bool AdvanceLayer(const AnimatorLayer& layer, const ParameterSet& parameters, LayerPlayback& playback, float delta) {
  auto advance = [&](int state_index, float& time) {
    const AnimatorState& state = layer.states[static_cast<std::size_t>(state_index)];
    const float length = StateLength(state, parameters);
    // Half a second in a two-second state at speed 1 adds 0.25. A state without length keeps its
    // time, which avoids dividing by zero.
    if (length > 0) time += delta * state.speed / length;
  };
  bool changed = false;
  float before = playback.time;
  advance(playback.current, playback.time);
  if (playback.InTransition()) {
    advance(playback.next, playback.nextTime);
    playback.elapsed += delta;
    // No other transition is considered until the cross-fade has ended, so one under way is never
    // interrupted.
    if (playback.elapsed < playback.duration) return false;
    playback.Enter(playback.next, playback.nextTime);
    // The old state's time means nothing to the new one. Starting level with the new time also
    // keeps a looping state from offering an exit in this step.
    before = playback.time;
    changed = true;
  }
  // Looked up only now, because the end of a cross-fade may have replaced the current state.
  const AnimatorState& state = layer.states[static_cast<std::size_t>(playback.current)];
  auto take = [&](int index, bool from_any) {
    const AnimatorTransition& transition = layer.transitions[static_cast<std::size_t>(index)];
    // From any state, a transition never restarts the state it leads to.
    if (from_any && transition.to == playback.current) return false;
    if (!ExitReached(transition, state.loop, before, playback.time)) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
      if (!parameters.Holds(condition)) return false;
    }
    if (transition.duration <= 0) {
      playback.Enter(transition.to, 0);
      changed = true;
    } else {
      playback.next = transition.to;
      playback.nextTime = 0;
      playback.elapsed = 0;
      playback.duration = transition.duration;
    }
    return true;
  };
  // Order is priority: the first transition that can be taken ends the search.
  for (const int index : layer.anyStateTransitions) {
    if (take(index, true)) return changed;
  }
  for (const int index : state.transitions) {
    if (take(index, false)) return changed;
  }
  return changed;
}

void SampleLayer(const AnimatorLayer& layer, const ParameterSet& parameters, const LayerPlayback& playback, Pose& out) {
  SampleState(layer.states[static_cast<std::size_t>(playback.current)], parameters, playback.time, out);
  if (!playback.InTransition()) return;
  Pose next;
  SampleState(layer.states[static_cast<std::size_t>(playback.next)], parameters, playback.nextTime, next);
  // AdvanceLayer sets `next` only along with a duration above zero, so the division holds.
  BlendPose(out, next, Mathf::Clamp01(playback.elapsed / playback.duration));
}

}  // namespace engine
