#pragma once
// An animator controller asset (controllers/NAME.json, docs/assets.md): parameters,
// layers, and in each layer a state machine of states and transitions. Read once and
// shared by every animator that uses it; never changed after loading.

#include <bitset>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/AssetRef.h"

namespace engine {

enum class ParameterType { Float, Int, Bool };

struct ParameterValue {
  float f = 0;
  int i = 0;
  bool b = false;
};

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  ParameterValue initial;
};

enum class ConditionMode { IsTrue, IsFalse, Equals, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;
  ConditionMode mode = ConditionMode::IsTrue;
  float threshold = 0;  // ints compare against it exactly
  bool whole = false;   // the parameter is an int
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  std::optional<float> exitTime;              // normalised time of the source
  float duration = 0;                         // seconds of the cross-fade
};

struct BlendMotion {
  const AnimationClip* clip = nullptr;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::string path;  // "PunchCombo.Punch1": the group and the name; the name alone without a group
  std::string tag;
  const AnimationClip* clip = nullptr;  // or, when null, a blend of `motions`
  // One float parameter, or two whose vector's length places the blend.
  std::vector<int> blendParameters;
  std::vector<BlendMotion> motions;  // by rising threshold
  bool loop = false;
  float speed = 1;
  std::vector<int> transitions;  // this state's, into the layer's list, in file order
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  bool ikPass = false;
  std::bitset<kHumanBoneCount> mask;  // the bones the layer poses
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // tried before a state's own

  // By path, or else by name; -1 when none.
  int FindState(std::string_view name_or_path) const;
};

class AnimatorController {
 public:
  static constexpr const char* kTypeName = "AnimatorController";
  static constexpr const char* kAssetFolder = "controllers";

  // Every problem names `shown` and, where there is one, the layer and state.
  static std::shared_ptr<const AnimatorController> ReadAsset(const std::filesystem::path& file, const std::string& shown,
                                                             std::vector<std::string>& problems);
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json, const std::string& shown,
                                                         std::vector<std::string>& problems);

  const std::string& Name() const { return name_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& Layers() const { return layers_; }
  // -1 when the controller declares no parameter of that name.
  int FindParameter(std::string_view name) const;

 private:
  friend class ControllerReader;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

using AnimatorControllerRef = AssetRef<AnimatorController>;

const char* ParameterTypeName(ParameterType type);

}  // namespace engine
