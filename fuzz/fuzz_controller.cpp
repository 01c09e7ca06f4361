// Animator controller assets: any file reads as a controller or as problems, and a
// controller that reads holds only what the animator may trust without checking again:
// indices inside their lists, finite numbers, conditions that fit their parameters. It
// then plays on the humanoid, its parameters set from the input, and every bone stays
// finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanSkeleton.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

using namespace engine;

// Each input is used twice: first as the text of a controller file, then as the source of the
// parameter values that Play sets. The entry point has the file read, puts every layer of an
// accepted controller through CheckLayer, and only then lets Play animate a skeleton with it, so a
// bad index is reported by name before the animator meets it. Checks end in fuzz::Fail, which
// aborts, so the code after a check may rely on what it established.
void Expect(bool holds, const std::string& what) {
  if (!holds) fuzz::Fail(what);
}

// An empty list accepts no index, not even 0, so a layer without states already fails at its
// default state.
bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Parameter indices point into the controller's list, state and transition indices into the
// layer's own, which is why both objects are needed.
void CheckLayer(const AnimatorController& controller, const AnimatorLayer& layer) {
  const std::size_t parameters = controller.Parameters().size();
  const std::size_t states = layer.states.size();
  const std::size_t transitions = layer.transitions.size();
  Expect(std::isfinite(layer.weight) && layer.weight >= 0 && layer.weight <= 1, "layer weight outside 0..1");
  Expect(InRange(layer.defaultState, states), "default state outside the layer");
  for (const AnimatorState& state : layer.states) {
    Expect(std::isfinite(state.speed) && state.speed >= 0, "state speed not a finite number of 0 or more");
    // Two booleans that must differ: a state with both a clip and blend motions fails, and so does
    // one with neither.
    Expect((state.clip != nullptr) != !state.motions.empty(), "a state without exactly one kind of motion");
    for (const int parameter : state.blendParameters) {
      // Must come before the next check, which uses the index.
      Expect(InRange(parameter, parameters), "blend parameter outside the list");
      Expect(controller.Parameters()[static_cast<std::size_t>(parameter)].type == ParameterType::Float,
             "blend placed by a parameter that is not a float");
    }
    Expect(state.motions.empty() || !state.blendParameters.empty(), "a blend without parameters");
    for (std::size_t i = 0; i < state.motions.size(); ++i) {
      Expect(state.motions[i].clip != nullptr, "a blend motion without a clip");
      Expect(std::isfinite(state.motions[i].threshold), "a blend threshold that is not finite");
      // Strictly rising, so equal neighbours fail as well: 0, 0.5, 0.5 stops at the third motion.
      // The first has no predecessor to compare with.
      Expect(i == 0 || state.motions[i].threshold > state.motions[i - 1].threshold, "blend thresholds do not rise");
    }
    for (const int transition : state.transitions) Expect(InRange(transition, transitions), "state transition outside the list");
  }
  for (const int transition : layer.anyStateTransitions) {
    Expect(InRange(transition, transitions), "any-state transition outside the list");
  }
  for (const AnimatorTransition& transition : layer.transitions) {
    // Only the source may be kAnyState; the target must be a real state of the layer.
    Expect(transition.from == kAnyState || InRange(transition.from, states), "transition from outside the layer");
    Expect(InRange(transition.to, states), "transition to outside the layer");
    Expect(std::isfinite(transition.duration) && transition.duration >= 0, "transition duration not finite");
    // The exit time is optional, and its absence is tested first so that an empty one is never
    // dereferenced.
    Expect(!transition.exitTime || (std::isfinite(*transition.exitTime) && *transition.exitTime >= 0),
           "exit time not finite");
    // Without an exit time there must be at least one condition, or nothing would hold the
    // transition back.
    Expect(transition.exitTime || !transition.conditions.empty(), "a transition that never waits");
    for (const AnimatorCondition& condition : transition.conditions) {
      Expect(InRange(condition.parameter, parameters), "condition parameter outside the list");
      Expect(std::isfinite(condition.threshold), "condition threshold not finite");
      const ParameterType type = controller.Parameters()[static_cast<std::size_t>(condition.parameter)].type;
      // Holds in both directions: an Int parameter needs a whole condition, and any other type
      // must not have one.
      Expect(condition.whole == (type == ParameterType::Int), "condition kind does not fit its parameter");
      const bool boolean = condition.mode == ConditionMode::IsTrue || condition.mode == ConditionMode::IsFalse;
      // Likewise both ways: IsTrue and IsFalse belong to Bool parameters alone, and a Bool takes
      // no other mode.
      Expect(boolean == (type == ParameterType::Bool), "condition test does not fit its parameter");
    }
  }
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Walks the whole hierarchy below the object and tests local values, so the path in the message
// names the object that holds the bad number, not a descendant that inherits it.
void CheckFinite(const GameObject& object) {
  const Transform& transform = object.GetTransform();
  const Quaternion rotation = transform.LocalRotation();
  if (!Finite(transform.LocalPosition()) || !Finite(transform.LocalScale()) || !std::isfinite(rotation.x) ||
      !std::isfinite(rotation.y) || !std::isfinite(rotation.z) || !std::isfinite(rotation.w)) {
    fuzz::Fail(object.Path() + ": the pose is not finite");
  }
  for (const GameObject* child : object.Children()) CheckFinite(*child);
}

// A second of frames; before each, one parameter (chosen by the input's bytes in turn)
// takes a value from the next byte.
void Play(const std::shared_ptr<const AnimatorController>& controller, const std::uint8_t* data, std::size_t size) {
  World world;
  GameObject* character = world.CreateObject("Mom");
  BuildHumanSkeleton(*character);
  auto* animator = character->AddComponent<Animator>();
  animator->SetController(AnimatorControllerRef("fuzz", controller));
  const std::vector<AnimatorParameter>& parameters = controller->Parameters();
  for (std::size_t frame = 0; frame < 60; ++frame) {
    // Without parameters the modulo below would divide by zero.
    if (!parameters.empty() && size >= 2) {
      // Frame n reads bytes 2n and 2n + 1, wrapping at the end. With 100 bytes, frame 50 starts
      // again at byte 0; with 101, frame 50 takes bytes 100 and 0, and from then on the choosing
      // and the value bytes swap roles.
      const AnimatorParameter& parameter = parameters[data[(2 * frame) % size] % parameters.size()];
      // Read as signed, to reach negative values: byte 240 becomes -16, which a Float parameter
      // receives as -1.
      const int value = static_cast<std::int8_t>(data[(2 * frame + 1) % size]);
      switch (parameter.type) {
        case ParameterType::Float:
          // Now and then the largest float, as a blend must take any finite value.
          animator->SetFloat(parameter.name, value == -128 ? std::numeric_limits<float>::max() : static_cast<float>(value) / 16);
          break;
        case ParameterType::Int: animator->SetInteger(parameter.name, value); break;
        // Compared with 0 and not with 1, because an odd negative value leaves -1: -3 sets true.
        case ParameterType::Bool: animator->SetBool(parameter.name, value % 2 != 0); break;
      }
    }
    world.Step(FrameClock::kTicksPerSecond / 60);
    // Checked after every step, so a bad pose is caught in the frame that produced it.
    CheckFinite(*character);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initializer runs once per process, while libFuzzer calls this function for input
  // after input.
  static const bool quiet = [] {
    Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  // Every input overwrites the same file, which WriteInput truncates first, so nothing of a longer
  // earlier input remains.
  const std::filesystem::path file = fuzz::WriteInput("controller.json", data, size);
  std::vector<std::string> problems;
  const std::shared_ptr<const AnimatorController> controller =
      AnimatorController::ReadAsset(file, "controllers/fuzz.json", problems);
  // Refusal is a normal outcome for arbitrary bytes, provided that a reason comes with it.
  if (!controller) {
    Expect(!problems.empty(), "a refused controller gives no reason");
    return 0;
  }
  // The other half of the rule: a controller and problems never come together.
  Expect(problems.empty(), "a controller that reads with problems");
  Expect(!controller->Layers().empty(), "a controller without layers");
  for (const AnimatorParameter& parameter : controller->Parameters()) {
    // Tested for every parameter, whatever its type.
    Expect(std::isfinite(parameter.initial.f), "a parameter default that is not finite");
  }
  for (const AnimatorLayer& layer : controller->Layers()) CheckLayer(*controller, layer);
  Play(controller, data, size);
  return 0;
}
