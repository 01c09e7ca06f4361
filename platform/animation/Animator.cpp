/*
 * Plays an animator controller on one character: it advances the layers, blends them into one
 * pose, writes that to the bones and then applies limb and look-at goals. Advance runs a frame in
 * a fixed order: time, OnAnimatorMove, pose, OnAnimatorIK, ApplyIK. The callbacks may disable the
 * animator or swap its controller, so the frame checks again after them. Reset builds the layers,
 * parameter values and velocities to match the indices of started_; lookups go by that controller,
 * since controller_ may already name another.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/LimbIK.h"
#include "platform/core/EventStream.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// Name, Path and Tag return references, so the empty answer needs a string that outlives the call.
const std::string kNothing;

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root's own name is not tested.
GameObject* FindByName(GameObject& root, std::string_view name) {
  for (GameObject* child : root.Children()) {
    if (child->Name() == name) return child;
    if (GameObject* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

struct Limb {
  HumanBone upper;
  HumanBone lower;
  HumanBone end;
};

// Goals are matched to limbs by index, so this order must follow the values of AvatarIKGoal. The
// legs must stay the first two, because ApplyIK picks the bend direction by index.
constexpr std::array<Limb, 4> kLimbs = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};

}  // namespace

EnumDescription DescribeEnum(AnimatorCullingMode) {
  return {"AnimatorCullingMode",
          {{"AlwaysAnimate", static_cast<int>(AnimatorCullingMode::AlwaysAnimate)},
           {"CullUpdateTransforms", static_cast<int>(AnimatorCullingMode::CullUpdateTransforms)},
           {"CullCompletely", static_cast<int>(AnimatorCullingMode::CullCompletely)}}};
}

// --- AnimatorStateInfo -------------------------------------------------------------------

AnimatorStateInfo::AnimatorStateInfo(std::shared_ptr<const AnimatorController> controller, const AnimatorState* state,
                                     float normalized_time, float length)
    : controller_(std::move(controller)), state_(state), normalized_time_(normalized_time), length_(length) {}

// Accepts the short name or the full path; an info without a state matches nothing.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  return state_ != nullptr && (state_->name == name || state_->path == name);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return state_ != nullptr && state_->tag == tag; }

bool AnimatorStateInfo::Loop() const { return state_ != nullptr && state_->loop; }

const std::string& AnimatorStateInfo::Name() const { return state_ ? state_->name : kNothing; }

const std::string& AnimatorStateInfo::Path() const { return state_ ? state_->path : kNothing; }

const std::string& AnimatorStateInfo::Tag() const { return state_ ? state_->tag : kNothing; }

// --- Animator ----------------------------------------------------------------------------

void Animator::Describe(ClassBuilder<Animator>& c) {
  c.Field("controller", &Animator::controller_).Doc("the controller in controllers/, by name");
  c.Field("speed", &Animator::speed_).Doc("playback speed; 1 plays clips as made");
  c.Field("cullingMode", &Animator::culling_mode_).Doc("what happens while the character is off screen");
  c.Method("Play", &Animator::PlayState);
}

// Leave clears system_, so an animator already disabled, or one whose system is gone, does nothing
// here.
Animator::~Animator() {
  if (system_ != nullptr) system_->Leave(*this);
}

void Animator::OnEnable() {
  // Switching off and on again with the same controller keeps the states, parameter values and
  // layer weights.
  if (!(started_ == controller_)) Reset();
  GetWorld().Service<AnimationSystem>().Join(*this);
}

void Animator::OnDisable() {
  if (system_ != nullptr) system_->Leave(*this);
}

void Animator::SetController(AnimatorControllerRef controller) {
  // Both are compared because controller_ can be changed as a field without a Reset. Setting the
  // controller already playing does not restart it.
  if (controller == controller_ && controller == started_) return;
  controller_ = std::move(controller);
  Reset();
}

void Animator::Reset() {
  // Recorded even when there is no controller, so that Advance does not reset again each frame.
  started_ = controller_;
  const AnimatorController* controller = controller_.Get();
  parameters_.controller = controller;
  parameters_.values.clear();
  velocities_.clear();
  layers_.clear();
  if (controller == nullptr) return;
  for (const AnimatorParameter& parameter : controller->Parameters()) parameters_.values.push_back(parameter.initial);
  // One damping velocity per parameter, whatever its type, so the same index serves both arrays.
  velocities_.assign(parameters_.values.size(), 0.0f);
  for (std::size_t i = 0; i < controller->Layers().size(); ++i) {
    const AnimatorLayer& layer = controller->Layers()[i];
    LayerPlayback playback;
    playback.Enter(layer.defaultState, 0);
    playback.weight = layer.weight;
    layers_.push_back(playback);
    // Must follow the push_back, since EmitState reads layers_ at this index.
    EmitState(static_cast<int>(i));
  }
}

// Logs a given key once per animator, so a bad name used every frame does not flood the log. Reset
// does not clear the keys.
void Animator::Warn(const std::string& key, const std::string& message) const {
  if (!warned_.insert(key).second) return;
  Log::Warning("Animator on \"" + Owner().Path() + "\": " + message);
}

// Gives the index into both the values and the velocities, or -1 after a warning when the name is
// unknown or declared with another type. On -1 the setters do nothing and the getters answer zero
// or false.
int Animator::Parameter(std::string_view name, ParameterType type) const {
  const AnimatorController* controller = parameters_.controller;
  const int index = controller != nullptr ? controller->FindParameter(name) : -1;
  if (index >= 0 && controller->Parameters()[static_cast<std::size_t>(index)].type == type) return index;
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (controller == nullptr) {
    Warn("\n" + std::string(name), "no controller, so no parameter " + quoted);
  } else if (index < 0) {
    // The controller's name is part of the key, so the same missing parameter is reported again
    // under a differently named controller.
    Warn(started_.Name() + "\n" + std::string(name), "controller \"" + started_.Name() + "\" has no parameter " + quoted);
  } else {
    Warn(started_.Name() + "\n" + std::string(name),
         "parameter " + quoted + " of controller \"" + started_.Name() + "\" is declared " +
             ParameterTypeName(controller->Parameters()[static_cast<std::size_t>(index)].type) + ", not " +
             ParameterTypeName(type));
  }
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = Parameter(name, ParameterType::Float);
  if (index < 0) return;
  parameters_.values[static_cast<std::size_t>(index)].f = value;
  // A direct set ends any damping under way; otherwise the next damped call would start with the
  // old speed.
  velocities_[static_cast<std::size_t>(index)] = 0;
}

// Moves the value only part of the way, so it is meant to be called repeatedly; the velocity kept
// between calls makes the approach smooth.
void Animator::SetFloat(std::string_view name, float value, float damp_time, float delta_time) {
  const int index = Parameter(name, ParameterType::Float);
  if (index < 0) return;
  float& current = parameters_.values[static_cast<std::size_t>(index)].f;
  current = Mathf::SmoothDamp(current, value, velocities_[static_cast<std::size_t>(index)], damp_time, delta_time);
}

float Animator::GetFloat(std::string_view name) const {
  const int index = Parameter(name, ParameterType::Float);
  return index < 0 ? 0.0f : parameters_.values[static_cast<std::size_t>(index)].f;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int index = Parameter(name, ParameterType::Int);
  if (index >= 0) parameters_.values[static_cast<std::size_t>(index)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int index = Parameter(name, ParameterType::Int);
  return index < 0 ? 0 : parameters_.values[static_cast<std::size_t>(index)].i;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = Parameter(name, ParameterType::Bool);
  if (index >= 0) parameters_.values[static_cast<std::size_t>(index)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = Parameter(name, ParameterType::Bool);
  return index >= 0 && parameters_.values[static_cast<std::size_t>(index)].b;
}

// Guards each use of a caller's layer number as an index, and warns once per number when it is out
// of range.
bool Animator::ValidLayer(int layer) const {
  if (layer >= 0 && layer < LayerCount()) return true;
  const std::string number = std::to_string(layer);
  Warn("layer\n" + number, started_ ? "controller \"" + started_.Name() + "\" has no layer " + number
                                     : "no controller, so no layer " + number);
  return false;
}

std::string_view Animator::LayerName(int layer) const {
  return ValidLayer(layer) ? std::string_view(started_->Layers()[static_cast<std::size_t>(layer)].name) : std::string_view();
}

// Unlike the calls that take a number, a name that is not found gives -1 without a warning.
int Animator::LayerIndex(std::string_view name) const {
  for (int i = 0; i < LayerCount(); ++i) {
    if (started_->Layers()[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

float Animator::LayerWeight(int layer) const {
  return ValidLayer(layer) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// The weight of layer 0 is stored and can be read back, but Advance blends that layer at full
// weight.
void Animator::SetLayerWeight(int layer, float weight) {
  if (ValidLayer(layer)) layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
  if (!ValidLayer(layer)) return {};
  const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState& state = started_->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playback.current)];
  // The info shares ownership of the controller, so its state pointer stays valid after a swap.
  // The time and length are a snapshot; the length is worked out with the present parameter
  // values.
  return {started_.Shared(), &state, playback.time, StateLength(state, parameters_)};
}

AnimatorStateInfo Animator::NextState(int layer) const {
  // Outside a transition there is no next state to index, so the answer is an empty info.
  if (!ValidLayer(layer) || !layers_[static_cast<std::size_t>(layer)].InTransition()) return {};
  const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState& state = started_->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playback.next)];
  return {started_.Shared(), &state, playback.nextTime, StateLength(state, parameters_)};
}

bool Animator::IsInTransition(int layer) const {
  return ValidLayer(layer) && layers_[static_cast<std::size_t>(layer)].InTransition();
}

// A negative layer searches the layers in order and plays in the first that has the state. A layer
// past the end matches nothing in the loop and ends in the warning. The bones follow at the next
// Advance that writes a pose.
void Animator::Play(std::string_view state, int layer, float normalized_time) {
  for (int i = 0; i < LayerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    const int found = started_->Layers()[static_cast<std::size_t>(i)].FindState(state);
    if (found < 0) continue;
    layers_[static_cast<std::size_t>(i)].Enter(found, normalized_time);
    EmitState(i);
    return;
  }
  Warn("play\n" + started_.Name() + "\n" + std::string(state),
       (started_ ? "controller \"" + started_.Name() + "\" has no state \"" : std::string("no controller, so no state \"")) +
           std::string(state) + "\"" + (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
}

Transform* Animator::Bone(HumanBone bone) const {
  if (!bound_) Rebind();
  return bones_[static_cast<std::size_t>(bone)].transform.Get();
}

// The local rotation and position each bone has at this moment become the rest that WritePose
// builds on. Binding must therefore come before the first pose is written, or an animated pose
// would be taken for the rest.
void Animator::Rebind() const {
  bound_ = true;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    BoneBinding& binding = bones_[static_cast<std::size_t>(i)];
    GameObject* found = FindByName(Owner(), BoneInfo(static_cast<HumanBone>(i)).name);
    binding.transform = found ? &found->GetTransform() : nullptr;
    // A skeleton may lack bones; an unbound one is skipped when poses and goals are applied.
    if (found == nullptr) continue;
    binding.restRotation = found->GetTransform().LocalRotation();
    binding.restPosition = found->GetTransform().LocalPosition();
  }
}

// A position set through SetBodyPosition comes first, so a later callback sees what an earlier one
// asked for. Without one it is the hips, and without hips the character's own transform.
Vector3 Animator::BodyPosition() const {
  if (body_position_) return *body_position_;
  const Transform* hips = Bone(HumanBone::Hips);
  return hips ? hips->Position() : GetTransform().Position();
}

// This and the setters below only store the request; ApplyIK acts on it at the end of the frame.
void Animator::SetBodyPosition(Vector3 position) { body_position_ = position; }
void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) { goals_[static_cast<std::size_t>(goal)].position = position; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[static_cast<std::size_t>(goal)].weight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)].position; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)].weight; }
void Animator::SetLookAtPosition(Vector3 position) { look_at_ = position; }
// The eyes share is accepted but has no effect.
void Animator::SetLookAtWeight(float weight, float body, float head, float /*eyes*/, float clamp) {
  look_weight_ = Mathf::Clamp01(weight);
  look_body_ = Mathf::Clamp01(body);
  look_head_ = Mathf::Clamp01(head);
  look_clamp_ = Mathf::Clamp01(clamp);
}

// Calls every started, enabled component of this object. False means the animator was switched off
// on the way, and the caller must end its frame at once.
template <class Call>
bool Animator::Notify(Call call) {
  // A callback may add components or switch this animator off; walk by index, and stop
  // once it no longer runs.
  for (std::size_t i = 0; i < Owner().Components().size(); ++i) {
    Component* component = Owner().Components()[i].get();
    if (component->HasStarted() && component->IsActiveAndEnabled()) call(*component);
    // Tested after each component, so those later in the list are not called once the animator is
    // off.
    if (!IsActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::Advance(float delta_time, bool on_screen) {
  // Catches a controller changed as a field since the last frame, before layers_ is used with its
  // indices.
  if (!(started_ == controller_)) Reset();
  const AnimatorController* controller = controller_.Get();
  // Culled completely, even time stands still: states resume where they were when the character is
  // back on screen.
  if (controller == nullptr || (!on_screen && culling_mode_ == AnimatorCullingMode::CullCompletely)) return;
  // Without time passing (time scale 0, speed 0) nothing moves on, not even a transition;
  // the pose is still written, so a Play or a swap shows.
  const float delta = delta_time * speed_;
  // A negative speed holds the layers still as well.
  for (std::size_t i = 0; i < layers_.size() && delta > 0; ++i) {
    if (AdvanceLayer(controller->Layers()[i], parameters_, layers_[i], delta)) EmitState(static_cast<int>(i));
  }
  // Runs before the pose is written: components see the new states but still last frame's bones.
  if (!Notify([](Component& component) { component.OnAnimatorMove(); })) return;
  // With CullUpdateTransforms the states and OnAnimatorMove go on off screen; only the bones and
  // the IK callbacks are left out.
  if (!on_screen && culling_mode_ != AnimatorCullingMode::AlwaysAnimate) return;
  // A callback may have swapped the controller.
  controller = controller_.Get();
  // After SetController the layers are already rebuilt and the new controller can be posed now. If
  // only the field changed, layers_ still belongs to the old one, so the pose waits for the Reset
  // of the next Advance.
  if (controller == nullptr || !(started_ == controller_)) return;
  Pose pose;
  Pose layer_pose;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller->Layers()[i];
    // Layer 0 is the base the others are laid over, so its own weight is not consulted.
    const float weight = i == 0 ? 1.0f : layers_[i].weight;
    if (weight <= 0 || layer.mask.none()) continue;
    // A base layer covering every bone needs no blending and is sampled straight into the pose.
    if (i == 0 && layer.mask.all()) {
      SampleLayer(layer, parameters_, layers_[i], pose);
      continue;
    }
    SampleLayer(layer, parameters_, layers_[i], layer_pose);
    // Each layer blends over the result of those before it, so their order matters. For the hips
    // offset below, heights of 0.2 and then 0.4, each at weight 0.5 over a base of 0, give 0.1 and
    // then 0.25.
    for (std::size_t bone = 0; bone < pose.rotations.size(); ++bone) {
      if (layer.mask[bone]) pose.rotations[bone] = BlendRotation(pose.rotations[bone], layer_pose.rotations[bone], weight);
    }
    if (layer.mask[static_cast<std::size_t>(HumanBone::Hips)]) {
      pose.hipsOffset = Vector3::Lerp(pose.hipsOffset, layer_pose.hipsOffset, weight);
    }
  }
  // Must come before the IK callbacks, so that they read this frame's animated bones.
  WritePose(pose);

  // Goals last one frame: a component has to set them again in each OnAnimatorIK, and anything set
  // earlier is dropped here. For looking, a zero weight is enough to switch it off.
  for (Goal& goal : goals_) goal = {};
  body_position_.reset();
  look_weight_ = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    // Layers with an IK pass share one set of goals, so a later callback can overwrite an earlier
    // one's.
    if (!controller->Layers()[i].ikPass) continue;
    if (!Notify([i](Component& component) { component.OnAnimatorIK(static_cast<int>(i)); })) return;
    // After a swap the local pointer and layers_ no longer belong together; the frame ends with
    // the plain pose, without IK.
    if (controller_.Get() != controller) return;
  }
  ApplyIK();
}

void Animator::WritePose(const Pose& pose) {
  if (!bound_) Rebind();
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneBinding& binding = bones_[i];
    Transform* bone = binding.transform.Get();
    if (bone == nullptr) continue;
    // Set from the rest each time and not added to the current rotation, so turns do not build up
    // over frames.
    bone->SetLocalRotation(binding.restRotation * pose.rotations[i]);
    // Only the hips are moved; other bones keep their local position, and with it their length. A
    // rest height of 1.0 and an offset of -0.1 give 0.9.
    if (i == static_cast<std::size_t>(HumanBone::Hips)) bone->SetLocalPosition(binding.restPosition + pose.hipsOffset);
  }
}

void Animator::ApplyIK() {
  Transform* hips = Bone(HumanBone::Hips);
  // Comes first because moving the hips carries the limbs along, and each limb must reach from
  // where its root ends up.
  if (body_position_ && hips != nullptr) hips->SetPosition(*body_position_);
  for (std::size_t i = 0; i < kLimbs.size(); ++i) {
    const Goal& goal = goals_[i];
    if (goal.weight <= 0) continue;
    const Limb& limb = kLimbs[i];
    Transform* upper = Bone(limb.upper);
    Transform* lower = Bone(limb.lower);
    Transform* end = Bone(limb.end);
    // A limb is solved only with all three of its bones; the other limbs are unaffected.
    if (upper == nullptr || lower == nullptr || end == nullptr) continue;
    // Knees bend forward, elbows back.
    const Vector3 forward = GetTransform().Forward();
    ReachWithLimb(*upper, *lower, *end, goal.position, goal.weight, i < 2 ? forward : -forward);
  }
  Transform* head = Bone(HumanBone::Head);
  // Without a head there is no point to look from, so the spine and chest do not turn either.
  if (look_weight_ <= 0 || head == nullptr) return;
  // The turn limit in degrees passed to TurnTowards: clamp 0 gives 180, 0.5 gives 90, and 1 gives
  // 0.
  const float most = 180.0f * (1.0f - look_clamp_);
  // The spine takes half the body share. With weight 0.5, body 0.4 and head 0.8 the shares come to
  // 0.1 for the spine, 0.2 for the chest and 0.4 for the head.
  for (const auto& [bone, share] : {std::pair{HumanBone::Spine, look_body_ * 0.5f}, std::pair{HumanBone::Chest, look_body_},
                                    std::pair{HumanBone::Head, look_head_}}) {
    // The head's position is read anew for each bone, since the turn before may have moved it.
    if (Transform* turning = Bone(bone)) TurnTowards(*turning, head->Position(), look_at_, look_weight_ * share, most);
  }
}

void Animator::EmitState(int layer) const {
  // An animator on an inactive object can still be reset or told to play, but reports nothing.
  // Asking for listeners first spares building the path.
  if (!EventStream::HasListeners() || !Owner().ActiveInHierarchy()) return;
  const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
  EventStream::Emit("animator", {{"object", Owner().Path()},
                                 {"layer", layer},
                                 {"state", started_->Layers()[static_cast<std::size_t>(layer)]
                                               .states[static_cast<std::size_t>(playback.current)]
                                               .path}});
}

}  // namespace engine
