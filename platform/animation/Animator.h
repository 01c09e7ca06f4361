#pragma once
// Plays an animator controller on the humanoid skeleton under its object. Once a frame
// (phase 6, scaled time x speed) it advances every layer's state machine, calls
// OnAnimatorMove on the components of its object, writes the pose into the bones'
// transforms, then runs the IK pass: OnAnimatorIK(layer) for each layer with IK on,
// after which the goals set there are applied to the bones. docs/engine.md has the rules.

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Math.h"

namespace engine {

class AnimationSystem;

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
EnumDescription DescribeEnum(AnimatorCullingMode);

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// What a layer is playing, taken at one moment. It keeps its controller alive, so it
// stays readable after a controller swap.
class AnimatorStateInfo {
 public:
  AnimatorStateInfo() = default;
  AnimatorStateInfo(std::shared_ptr<const AnimatorController> controller, const AnimatorState* state, float normalized_time,
                    float length);

  // The state's name or its path within the controller ("PunchCombo.Punch1").
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
  // Whole cycles plus the fraction; it goes on past 1 on a state that does not loop.
  float NormalizedTime() const { return normalized_time_; }
  // Seconds of one cycle at speed 1.
  float Length() const { return length_; }
  bool Loop() const;
  // Empty for a snapshot of nothing (no controller, or a layer that does not exist).
  const std::string& Name() const;
  const std::string& Path() const;
  const std::string& Tag() const;

 private:
  std::shared_ptr<const AnimatorController> controller_;
  const AnimatorState* state_ = nullptr;
  float normalized_time_ = 0;
  float length_ = 0;
};

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";
  static void Describe(ClassBuilder<Animator>& c);

  Animator() = default;
  ~Animator() override;

  void OnEnable() override;
  void OnDisable() override;

  // --- The controller ------------------------------------------------------------------
  const AnimatorControllerRef& Controller() const { return controller_; }
  // Starts the new controller afresh: parameters at their defaults, every layer in its
  // default state at time 0, layer weights as the controller gives them. The same
  // controller again changes nothing; an empty one stops the animation.
  void SetController(AnimatorControllerRef controller);

  // --- Parameters, by name. A name the controller does not declare (or of another type)
  // --- changes nothing, reads as 0 or false, and is warned about once per controller.
  void SetFloat(std::string_view name, float value);
  // Moves towards `value` as a critically damped spring that gets there in about
  // `damp_time` seconds; `delta_time` is the time since the last call.
  void SetFloat(std::string_view name, float value, float damp_time, float delta_time);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // --- Layers. A layer that does not exist reads as nothing and ignores writes. ---------
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  std::string_view LayerName(int layer) const;
  int LayerIndex(std::string_view name) const;  // -1 when none
  float LayerWeight(int layer) const;
  // Clamped to 0..1. The weight of layer 0 is kept but has no effect: it is the base pose.
  void SetLayerWeight(int layer, float weight);
  // During a transition the current state is still the source one.
  AnimatorStateInfo CurrentState(int layer) const;
  AnimatorStateInfo NextState(int layer) const;
  bool IsInTransition(int layer) const;
  // Jumps to a state at once, without a transition; `layer` -1 searches every layer.
  // An unknown state is warned about and changes nothing.
  void Play(std::string_view state, int layer = -1, float normalized_time = 0);
  // The same for messages and scripts, where the method is called "Play".
  void PlayState(const std::string& state) { Play(state); }

  // --- Settings ------------------------------------------------------------------------
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorCullingMode CullingMode() const { return culling_mode_; }
  void SetCullingMode(AnimatorCullingMode mode) { culling_mode_ = mode; }

  // --- The IK pass: calls during OnAnimatorIK take effect on this frame's pose. -------
  // The hips' world position; setting it moves the whole body before limbs reach.
  Vector3 BodyPosition() const;
  void SetBodyPosition(Vector3 position);
  void SetIKPosition(AvatarIKGoal goal, Vector3 position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  void SetLookAtPosition(Vector3 position);
  // Weights 0..1: overall, the spine's share, the head's share, the eyes' (the skeleton
  // has none) and how far the turn is held back (0 none, 1 no turn at all).
  void SetLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);

  // --- The skeleton --------------------------------------------------------------------
  // The bone of that name under this object (the first found, depth first), or null.
  Transform* Bone(HumanBone bone) const;
  // Finds the bones again and takes their current placement as the rest pose; done on
  // its own when a bone is first needed.
  void Rebind() const;

  // The frame's work; the animation system calls it in phase 6.
  void Advance(float delta_time, bool on_screen);

 private:
  friend class AnimationSystem;
  struct Goal {
    Vector3 position;
    float weight = 0;
  };
  struct BoneBinding {
    Ref<Transform> transform;
    Quaternion restRotation;
    Vector3 restPosition;
  };

  int Parameter(std::string_view name, ParameterType type) const;
  bool ValidLayer(int layer) const;
  void Warn(const std::string& key, const std::string& message) const;
  void Reset();
  // Calls `call` on each started, enabled component of the object; false once this
  // animator has stopped running.
  template <class Call>
  bool Notify(Call call);
  void WritePose(const Pose& pose);
  void ApplyIK();
  void EmitState(int layer) const;

  // Declared fields.
  AnimatorControllerRef controller_;
  float speed_ = 1;
  AnimatorCullingMode culling_mode_ = AnimatorCullingMode::AlwaysAnimate;

  AnimatorControllerRef started_;  // the controller the playback below belongs to
  ParameterSet parameters_;
  std::vector<float> velocities_;  // of damped floats
  std::vector<LayerPlayback> layers_;
  mutable std::array<BoneBinding, kHumanBoneCount> bones_{};
  mutable bool bound_ = false;

  std::array<Goal, 4> goals_{};
  std::optional<Vector3> body_position_;  // set in this frame's IK pass
  Vector3 look_at_;
  float look_weight_ = 0;
  float look_body_ = 0;
  float look_head_ = 1;
  float look_clamp_ = 0.5f;

  mutable std::set<std::string> warned_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
