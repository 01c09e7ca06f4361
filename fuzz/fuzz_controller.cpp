// Animator controller assets: any file reads as a controller or as problems, and a
// controller that reads holds only what the animator may trust without checking again:
// indices inside their lists, finite numbers, conditions that fit their parameters.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "platform/animation/AnimatorController.h"

namespace {

using namespace engine;

void Expect(bool holds, const std::string& what) {
  if (!holds) fuzz::Fail(what);
}

bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

void CheckLayer(const AnimatorController& controller, const AnimatorLayer& layer) {
  const std::size_t parameters = controller.Parameters().size();
  const std::size_t states = layer.states.size();
  const std::size_t transitions = layer.transitions.size();
  Expect(std::isfinite(layer.weight) && layer.weight >= 0 && layer.weight <= 1, "layer weight outside 0..1");
  Expect(InRange(layer.defaultState, states), "default state outside the layer");
  for (const AnimatorState& state : layer.states) {
    Expect(std::isfinite(state.speed) && state.speed >= 0, "state speed not a finite number of 0 or more");
    Expect((state.clip != nullptr) != !state.motions.empty(), "a state without exactly one kind of motion");
    for (const int parameter : state.blendParameters) {
      Expect(InRange(parameter, parameters), "blend parameter outside the list");
      Expect(controller.Parameters()[static_cast<std::size_t>(parameter)].type == ParameterType::Float,
             "blend placed by a parameter that is not a float");
    }
    Expect(state.motions.empty() || !state.blendParameters.empty(), "a blend without parameters");
    for (std::size_t i = 0; i < state.motions.size(); ++i) {
      Expect(state.motions[i].clip != nullptr, "a blend motion without a clip");
      Expect(std::isfinite(state.motions[i].threshold), "a blend threshold that is not finite");
      Expect(i == 0 || state.motions[i].threshold > state.motions[i - 1].threshold, "blend thresholds do not rise");
    }
    for (const int transition : state.transitions) Expect(InRange(transition, transitions), "state transition outside the list");
  }
  for (const int transition : layer.anyStateTransitions) {
    Expect(InRange(transition, transitions), "any-state transition outside the list");
  }
  for (const AnimatorTransition& transition : layer.transitions) {
    Expect(transition.from == kAnyState || InRange(transition.from, states), "transition from outside the layer");
    Expect(InRange(transition.to, states), "transition to outside the layer");
    Expect(std::isfinite(transition.duration) && transition.duration >= 0, "transition duration not finite");
    Expect(!transition.exitTime || (std::isfinite(*transition.exitTime) && *transition.exitTime >= 0),
           "exit time not finite");
    Expect(transition.exitTime || !transition.conditions.empty(), "a transition that never waits");
    for (const AnimatorCondition& condition : transition.conditions) {
      Expect(InRange(condition.parameter, parameters), "condition parameter outside the list");
      Expect(std::isfinite(condition.threshold), "condition threshold not finite");
      const ParameterType type = controller.Parameters()[static_cast<std::size_t>(condition.parameter)].type;
      Expect(condition.whole == (type == ParameterType::Int), "condition kind does not fit its parameter");
      const bool boolean = condition.mode == ConditionMode::IsTrue || condition.mode == ConditionMode::IsFalse;
      Expect(boolean == (type == ParameterType::Bool), "condition test does not fit its parameter");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::WriteInput("controller.json", data, size);
  std::vector<std::string> problems;
  const std::shared_ptr<const AnimatorController> controller =
      AnimatorController::ReadAsset(file, "controllers/fuzz.json", problems);
  if (!controller) {
    Expect(!problems.empty(), "a refused controller gives no reason");
    return 0;
  }
  Expect(problems.empty(), "a controller that reads with problems");
  Expect(!controller->Layers().empty(), "a controller without layers");
  for (const AnimatorParameter& parameter : controller->Parameters()) {
    Expect(std::isfinite(parameter.initial.f), "a parameter default that is not finite");
  }
  for (const AnimatorLayer& layer : controller->Layers()) CheckLayer(*controller, layer);
  return 0;
}
