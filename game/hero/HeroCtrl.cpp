// The declaration of the controller's fields, its set-up, and each physics step up to the
// dispatch to the handler of the current state; the after-frame tilt, root motion and
// the IK pass are routed from here too. The handlers live in a file per mode.

#include "game/hero/HeroCtrl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Input;
using engine::InputKey;
using engine::Quaternion;
using engine::Vector3;

// Each entry ties a name string to a member pointer, so renaming a member means changing both by
// hand. Defaults come from the initialisers in the header. RunTime marks state that set-up, the
// step or a routine fills in, as opposed to values tuned beforehand.
void HeroCtrl::Describe(engine::ClassBuilder<HeroCtrl>& c) {
  c.Requires<engine::Animator>();
  c.Requires<engine::Rigidbody>();
  c.Requires<engine::CapsuleCollider>();
  c.Field("groundLayers", &HeroCtrl::groundLayers).Doc("layer mask of the ground and foot probes");
  c.Field("wallRunLayers", &HeroCtrl::wallRunLayers).Doc("layer mask of the wall probes");
  c.Field("canRotate", &HeroCtrl::canRotate).Doc("turning with the horizontal look axis; the camera's idle orbit clears it");
  c.Field("rotSpeed", &HeroCtrl::rotSpeed).Doc("degrees per second toward the joystick direction; scales look turning");
  c.Field("baseDrag", &HeroCtrl::baseDrag).NonNegative().Doc("rigid-body drag restored on leaving water or flight");
  c.Field("animSpeed", &HeroCtrl::animSpeed).Doc("animator playback speed, applied once at set-up");
  c.Field("moveSpeed", &HeroCtrl::moveSpeed).Doc("scale of the joystick translation; the speed grows with its square");
  c.Field("canJump", &HeroCtrl::canJump).Doc("jumping on foot");
  // Despite its name this is a launch speed. The default 4, under gravity of 9.81 and without
  // drag, lifts her about 4 * 4 / (2 * 9.81) = 0.8 units.
  c.Field("jumpHeight", &HeroCtrl::jumpHeight).Doc("upward speed of a jump, units per second");
  // The length counts from the capsule's centre, not from the feet, so it has to exceed the height
  // of that centre before the probe reaches below her.
  c.Field("groundedDistance", &HeroCtrl::groundedDistance)
      .NonNegative()
      .Doc("length of the ground probe, units; at 0 she finds no ground");
  c.Field("setFloatDampTime", &HeroCtrl::setFloatDampTime).Doc("damping of the axis parameters, seconds; 0 or less: at once");
  c.Field("joyStick", &HeroCtrl::joyStick).Required().Doc("the on-screen joystick that gives the move axes");
  c.Field("MoveAxis", &HeroCtrl::MoveAxis).RunTime().Doc("joystick direction of the current step; rewritten every step");
  c.Field("_cam", &HeroCtrl::_cam).Required().Doc("camera whose level axes orient the joystick");
  c.Field("canEvade", &HeroCtrl::canEvade).Doc("double-tap evades");
  c.Field("doubleTapSpeed", &HeroCtrl::doubleTapSpeed).Doc("window for the second tap of an evade, seconds");
  c.Field("isDoubleTap", &HeroCtrl::isDoubleTap).RunTime().Doc("a double-tap detection runs");
  c.Field("is2Fwd", &HeroCtrl::is2Fwd).RunTime().Doc("the forward evade runs");
  c.Field("is2Back", &HeroCtrl::is2Back).RunTime().Doc("the backward evade runs");
  c.Field("is2Left", &HeroCtrl::is2Left).RunTime().Doc("the left evade runs");
  c.Field("is2Right", &HeroCtrl::is2Right).RunTime().Doc("the right evade runs");
  c.Field("canWallRun", &HeroCtrl::canWallRun).Doc("wall running; off during its cooldown");
  c.Field("baseState", &HeroCtrl::baseState).RunTime().Doc("current top-level state");
  c.Field("weaponState", &HeroCtrl::weaponState).RunTime().Doc("selected weapon; chosen at set-up by the first cycle");
  // Cycling skips a weapon whose holster model is empty, so leaving that reference out takes the
  // weapon out of the cycle.
  c.Field("weapons", &HeroCtrl::weapons).Doc("weapon models");
  c.Field("grounded", &HeroCtrl::grounded).RunTime().Doc("result of the last ground probe");
  c.Field("a", &HeroCtrl::a).RunTime().Doc("the character's animator; taken at set-up");
  c.Field("hero", &HeroCtrl::hero).RunTime().Doc("the character's transform; taken at set-up");
  c.Field("rb", &HeroCtrl::rb).RunTime().Doc("the character's rigid body; taken at set-up");
  c.Field("col", &HeroCtrl::col).RunTime().Doc("the character's capsule; taken at set-up");
  c.Field("groundHit", &HeroCtrl::groundHit).RunTime().Doc("hit of the last ground probe; empty after a miss");
  // NextWeapon clears this for 0.3 seconds, but only once it has found the character in the Base
  // state; an early return leaves it as it was.
  c.Field("canNextWeapon", &HeroCtrl::canNextWeapon).RunTime().Doc("weapon cycling allowed; off while a cycle runs");
  // DrawHolster holds this false for the slot's delay plus 2 more seconds, so a delay of 0.5
  // blocks the draw key for 2.5 seconds.
  c.Field("canDrawHolster", &HeroCtrl::canDrawHolster).RunTime().Doc("drawing and stowing allowed; off while a swap runs");
  c.Field("climbUp", &HeroCtrl::climbUp).RunTime().Doc("climb detection: upward");
  c.Field("climbLong", &HeroCtrl::climbLong).RunTime().Doc("climb detection: the target is farther than 1 unit");
  c.Field("isClimb", &HeroCtrl::isClimb).RunTime().Doc("climb detection found a target");
  c.Field("h", &HeroCtrl::h).RunTime().Doc("horizontal move axis of the current step, -1..1");
  c.Field("v", &HeroCtrl::v).RunTime().Doc("forward move axis of the current step, -1..1");
  c.Field("mX", &HeroCtrl::mX).RunTime().Doc("horizontal look axis of the current step");
  // The flags ending in Down, and most of the others, are true for a fresh press; doAtk1, doAtk2
  // and doLShift stay true while the key is held.
  c.Field("doJumpDown", &HeroCtrl::doJumpDown).RunTime().Doc("input flags of the current step, rewritten every step");
  c.Field("doAtk1Down", &HeroCtrl::doAtk1Down).RunTime();
  c.Field("doAtk1", &HeroCtrl::doAtk1).RunTime();
  c.Field("doAtk2Down", &HeroCtrl::doAtk2Down).RunTime();
  c.Field("doAtk2", &HeroCtrl::doAtk2).RunTime();
  c.Field("doFwd", &HeroCtrl::doFwd).RunTime();
  c.Field("doBack", &HeroCtrl::doBack).RunTime();
  c.Field("doLeft", &HeroCtrl::doLeft).RunTime();
  c.Field("doRight", &HeroCtrl::doRight).RunTime();
  c.Field("doNextWeapon", &HeroCtrl::doNextWeapon).RunTime();
  c.Field("doCombat", &HeroCtrl::doCombat).RunTime();
  c.Field("doFly", &HeroCtrl::doFly).RunTime();
  c.Field("doClimb", &HeroCtrl::doClimb).RunTime();
  c.Field("doWalk", &HeroCtrl::doWalk).RunTime();
  c.Field("doSprint", &HeroCtrl::doSprint).RunTime();
  c.Field("doSneak", &HeroCtrl::doSneak).RunTime();
  c.Field("doLShift", &HeroCtrl::doLShift).RunTime();
  c.Field("doDance1", &HeroCtrl::doDance1).RunTime();
  c.Field("doDance2", &HeroCtrl::doDance2).RunTime();
  c.Field("doDance3", &HeroCtrl::doDance3).RunTime();
  c.Field("doPullLever", &HeroCtrl::doPullLever).RunTime();
  c.Field("doPushButton", &HeroCtrl::doPushButton).RunTime();
  c.Field("doThrow", &HeroCtrl::doThrow).RunTime();
  c.Field("animCtrl", &HeroCtrl::animCtrl).Doc("animator controllers per mode; an empty one blocks its mode");
  c.Field("canClimb", &HeroCtrl::canClimb).Doc("climbing");
  c.Field("climbLayers", &HeroCtrl::climbLayers).Doc("layer mask of what can be climbed");
  c.Field("climbSpeed", &HeroCtrl::climbSpeed).Doc("climbing speed");
  c.Field("climbCheckRadius", &HeroCtrl::climbCheckRadius).NonNegative().Doc("radius of the climb probe, units; 0: a line");
  c.Field("climbCheckDistance", &HeroCtrl::climbCheckDistance).Doc("reach of the climb probe, units");
  c.Field("climbOffsetToWall", &HeroCtrl::climbOffsetToWall).Doc("distance kept from a climbed wall, units");
  c.Field("heightOffsetToEdge", &HeroCtrl::heightOffsetToEdge).Doc("height of the climb probes above the feet, units");
  c.Field("smoothDistanceSpeed", &HeroCtrl::smoothDistanceSpeed).Doc("speed of distance matching while climbing");
  c.Field("climbState", &HeroCtrl::climbState).RunTime().Doc("climbing sub-state");
  c.Field("curT", &HeroCtrl::curT).RunTime().Doc("the current climb target");
  c.Field("nextPoint", &HeroCtrl::nextPoint).RunTime().Doc("the current climb target point");
  c.Field("cacheDist", &HeroCtrl::cacheDist).RunTime().Doc("climb reach as set by the designer; taken at set-up");
  c.Field("reset", &HeroCtrl::reset).RunTime().Doc("climbing has been left");
  c.Field("isTop", &HeroCtrl::isTop).RunTime().Doc("the climb target is a top edge");
  c.Field("isOverhang", &HeroCtrl::isOverhang).RunTime().Doc("the climb target is an overhang");
  c.Field("jumpOffNext", &HeroCtrl::jumpOffNext).RunTime().Doc("a jump off a climb waits for the next step on foot");
  c.Field("cornerReach", &HeroCtrl::cornerReach).Doc("side offset around a climbed corner");
  c.Field("canSwim", &HeroCtrl::canSwim).Doc("swimming");
  c.Field("swimSpeed", &HeroCtrl::swimSpeed).Doc("swimming speed");
  c.Field("diveRotSpeed", &HeroCtrl::diveRotSpeed).Doc("dive tilt speed; look turn factor in water and flight");
  c.Field("waterDrag", &HeroCtrl::waterDrag).NonNegative().Doc("rigid-body drag in water");
  c.Field("offsetToSurf", &HeroCtrl::offsetToSurf).Doc("depth below the surface at which the character floats");
  c.Field("liftVector", &HeroCtrl::liftVector).RunTime().Doc("buoyancy velocity; set at set-up");
  c.Field("cam", &HeroCtrl::cam).RunTime().Doc("the object tagged MainCamera; found at set-up");
  c.Field("distY", &HeroCtrl::distY).RunTime().Doc("height of the water surface while swimming");
  c.Field("curAngle", &HeroCtrl::curAngle).RunTime().Doc("current dive or flight tilt, degrees");
  c.Field("bones", &HeroCtrl::bones).RunTime().Doc("every transform of the character, its own first; taken at set-up");
  c.Field("canFly", &HeroCtrl::canFly).Doc("flying");
  c.Field("flySpeed", &HeroCtrl::flySpeed).Doc("flying speed");
  c.Field("flyRotSpeed", &HeroCtrl::flyRotSpeed).Doc("flight tilt speed");
  c.Field("flyDrag", &HeroCtrl::flyDrag).NonNegative().Doc("rigid-body drag in flight");
  c.Field("groundTime", &HeroCtrl::groundTime).RunTime().Doc("landing timer, seconds");
  c.Field("canRagdoll", &HeroCtrl::canRagdoll).Doc("going limp");
  c.Field("startRagTime", &HeroCtrl::startRagTime).Doc("normalised time of a fall after which the character goes limp");
  c.Field("endRagForce", &HeroCtrl::endRagForce).Doc("root-bone speed below which a grounded ragdoll stands up");
  c.Field("startRagdoll", &HeroCtrl::startRagdoll).RunTime().Doc("request: go limp at the next step on foot");
  c.Field("endRagdoll", &HeroCtrl::endRagdoll).RunTime().Doc("request: stand up at the next limp step");
  c.Field("useIdleFeetPlacement", &HeroCtrl::useIdleFeetPlacement).Doc("foot placement on uneven ground");
  c.Field("rootBone", &HeroCtrl::rootBone).Doc("the skeleton's root bone (hips); the ragdoll and the dive tilt need it");
}

namespace {

// Every transform of the hierarchy, the object's own first, with the bodies and colliders
// other than the character's own made passive.
void CollectBones(engine::GameObject& object, std::vector<engine::Ref<engine::Transform>>& bones,
                  const engine::Rigidbody* own_body, const engine::Collider* own_collider) {
  // Adding the object before its children are visited is what puts the character's own transform
  // at index 0.
  bones.emplace_back(&object.GetTransform());
  // The character's own body is told apart by its address, so it stays dynamic while the others
  // stop answering to forces and follow their transforms.
  for (engine::Rigidbody* body : object.GetComponents<engine::Rigidbody>()) {
    if (body != own_body) body->SetIsKinematic(true);
  }
  // As triggers these colliders no longer push against anything, which leaves the character's
  // capsule as her solid shape. This applies to any collider below her in the hierarchy, not just
  // to those on bones.
  for (engine::Collider* collider : object.GetComponents<engine::Collider>()) {
    if (collider != own_collider) collider->SetIsTrigger(true);
  }
  for (engine::GameObject* child : object.Children()) CollectBones(*child, bones, own_body, own_collider);
}

}  // namespace

// The order matters: the component references must be filled before CollectBones compares against
// them, and the first weapon cycle comes last because it works on the finished set-up.
void HeroCtrl::Start() {
  a = GetComponent<engine::Animator>();
  col = GetComponent<engine::CapsuleCollider>();
  hero = &GetTransform();
  rb = GetComponent<engine::Rigidbody>();
  if (a) a->SetSpeed(animSpeed);
  // A missing root bone is only reported; set-up carries on without it.
  if (!rootBone) {
    engine::Log::Info("Root Bone not assigned! -  Please assign your character's root bone to the Root Bone field");
  }
  // Index 1 exists only from two layers up, hence the count test. This is also the layer whose IK
  // pass places the feet.
  if (a && a->LayerCount() >= 2) a->SetLayerWeight(1, 1);
  // The mass is fixed here, so a value configured on the rigid body is overwritten.
  if (rb) rb->SetMass(3);
  // This setting belongs to the physics world rather than to this character: it holds for every
  // object on the two layers.
  engine::Physics::IgnoreLayerCollision(kRagdollLayer, kClimbLayer);
  // Copied before the first step, so the configured reach stays known even if climbCheckDistance
  // is changed later.
  cacheDist = climbCheckDistance;
  // Not to be confused with `_cam`, the assigned transform that orients the joystick; this one is
  // looked up by tag.
  cam = GetWorld().FindWithTag("MainCamera");

  // The ragdoll's bodies and colliders stay passive until the character goes limp.
  bones.clear();
  // If rb or col were still empty here, the character's own body or capsule would match nothing
  // and be made passive with the rest.
  CollectBones(Owner(), bones, rb.Get(), col.Get());

  liftVector = {0, 2, 0};
  // Starting from None, the cycle selects the first weapon that has a stowed model and shows it in
  // its holster; with no such model it ends on None with the whole row hidden.
  StartRoutine(NextWeapon());
}

// Input comes first because everything after it reads the flags and axes. The move precedes the
// ground probe so that `grounded` describes the new position, and the handler runs last, on fresh
// values.
void HeroCtrl::FixedUpdate() {
  const float step = engine::Time::FixedDeltaTime();
  GatherInput();
  MoveWithJoystick(step);
  // Without an animator the joystick still moves her, but no state handler runs: they use `a`
  // untested.
  if (!a) return;
  ProbeGround();
  FeedAnimator(step);
  Dispatch();
}

namespace {

// Found by name once: the hero reads them every step.
struct HeroKeys {
  // Left shift serves twice: held, it gives doLShift, and its press gives doSprint.
  InputKey key_shift = InputKey::Key("left shift");
  InputKey button_jump = InputKey::Button("Jump");
  InputKey key_f = InputKey::Key("f");
  InputKey key_r = InputKey::Key("r");
  InputKey key_w = InputKey::Key("w");
  InputKey key_s = InputKey::Key("s");
  InputKey key_a = InputKey::Key("a");
  InputKey key_d = InputKey::Key("d");
  InputKey key_q = InputKey::Key("q");
  InputKey key_c = InputKey::Key("c");
  InputKey key_z = InputKey::Key("z");
  InputKey key_e = InputKey::Key("e");
  InputKey key_x = InputKey::Key("x");
  InputKey key_v = InputKey::Key("v");
  InputKey key_h = InputKey::Key("h");
  InputKey key_j = InputKey::Key("j");
  InputKey key_k = InputKey::Key("k");
  InputKey key_l = InputKey::Key("l");
  InputKey key_p = InputKey::Key("p");
  InputKey key_g = InputKey::Key("g");
};

}  // namespace

void HeroCtrl::GatherInput() {
  // Built on the first call rather than at program load, and shared by every HeroCtrl.
  static const HeroKeys keys;
  // With no joystick assigned both axes are 0, so she neither moves nor turns toward a direction,
  // and the animator's axis parameters settle at 0.
  MoveAxis = joyStick ? joyStick->Direction() : engine::Vector2{};
  doLShift = Input::GetKey(keys.key_shift);
  // Holding shift silences the look axis, so both look turning and the MouseX parameter see 0 for
  // that time.
  mX = doLShift ? 0.0f : Input::GetAxis("Mouse X");
  h = MoveAxis.x;
  v = MoveAxis.y;
  doJumpDown = Input::GetKeyDown(keys.button_jump);
  // Attacks: F and R, keys no other action uses (docs/controls.md).
  doAtk1Down = Input::GetKeyDown(keys.key_f);
  // The press starts an attack and the held flag sustains it: _Combat clears the Attack1 parameter
  // once this is false in a shooting state or late in a slash.
  doAtk1 = Input::GetKey(keys.key_f);
  doAtk2Down = Input::GetKeyDown(keys.key_r);
  doAtk2 = Input::GetKey(keys.key_r);
  // W, S, A and D are read as single presses, not as movement; the move axes come from the
  // joystick alone.
  doFwd = Input::GetKeyDown(keys.key_w);
  doBack = Input::GetKeyDown(keys.key_s);
  doLeft = Input::GetKeyDown(keys.key_a);
  doRight = Input::GetKeyDown(keys.key_d);
  doNextWeapon = Input::GetKeyDown(keys.key_q);
  doCombat = Input::GetKeyDown(keys.key_c);
  doFly = Input::GetKeyDown(keys.key_z);
  doClimb = Input::GetKeyDown(keys.key_e);
  doWalk = Input::GetKeyDown(keys.key_x);
  doSprint = Input::GetKeyDown(keys.key_shift);
  doSneak = Input::GetKeyDown(keys.key_v);
  doDance1 = Input::GetKeyDown(keys.key_h);
  doDance2 = Input::GetKeyDown(keys.key_j);
  doDance3 = Input::GetKeyDown(keys.key_k);
  doPullLever = Input::GetKeyDown(keys.key_l);
  doPushButton = Input::GetKeyDown(keys.key_p);
  doThrow = Input::GetKeyDown(keys.key_g);
}

namespace {

// The usual rotate-toward: rotations all but equal (|dot| above 0.999999) take the
// target at once.
Quaternion TurnToward(Quaternion from, Quaternion to, float max_degrees) {
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped.
  const float dot = std::fabs(Quaternion::Dot(from, to));
  // Rounding can push the dot slightly above 1, where acos has no result, hence the min. A dot of
  // 0.7071 gives 2 * 45 = 90 degrees.
  const float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * engine::Mathf::Rad2Deg;
  // The threshold corresponds to about 0.16 degrees. Returning here also keeps a zero angle out of
  // the division below.
  if (dot > 0.999999f || angle == 0.0f) return to;
  // The fraction is capped at 1 so a turn cannot overshoot. With 90 degrees to go and 1.8 allowed
  // it is 0.02, which turns her by 1.8 degrees.
  return Quaternion::Slerp(from, to, std::min(1.0f, max_degrees / angle));
}

}  // namespace

// Runs ahead of Dispatch and without looking at baseState, so the joystick moves and turns her in
// every state, climbing and swimming included.
void HeroCtrl::MoveWithJoystick(float step) {
  if (!_cam || !hero) return;
  // The camera's axes are flattened but kept at their length: a pitched camera moves
  // the character less along its forward axis.
  Vector3 forward = _cam->Forward();
  Vector3 right = _cam->Right();
  forward.y = 0;
  right.y = 0;
  // moveSpeed goes in here and again in the translation. At 1.5, full forward with a level camera
  // gives 1.5 * 1.5 = 2.25 units per second, or 0.045 in a step of 0.02 seconds.
  const Vector3 m = (forward * v + right * h) * moveSpeed;
  // The transform is moved directly, not through the body's velocity, so the move passes through
  // ClearOfWalls first. World space is needed because m is built from the camera's world axes.
  hero->Translate(ClearOfWalls(m * moveSpeed * step), engine::Space::World);
  // A released stick gives no direction to look along, so she keeps her heading. The limit is on
  // the squared length, which means a length of 0.00001.
  if (m.SqrMagnitude() >= 1e-10f) {
    // Only the direction of m counts here: a slight tilt of the stick turns her as fast as a full
    // one, at most rotSpeed * step, or 1.8 degrees for 90 and 0.02 seconds.
    hero->SetRotation(TurnToward(hero->Rotation(), Quaternion::LookRotation(m, Vector3::Up()), rotSpeed * step));
  }
}

// hero is used untested because FixedUpdate stops earlier while `a` is empty, and Start fills
// both.
void HeroCtrl::ProbeGround() {
  const float centre = col ? col->Center().y : 0.0f;
  const Vector3 up = hero->Up();
  // The ray follows the character's own down axis, so it tilts with her. With the centre at 1 and
  // the default length of 1.5 it ends 0.5 units below her origin.
  const auto hit = engine::Physics::Raycast(hero->Position() + up * centre, -up, groundedDistance, groundLayers);
  grounded = hit.has_value();
  // A miss stores a blank hit, so no handler works with the surface of an earlier step.
  groundHit = hit.value_or(engine::RaycastHit{});
}

void HeroCtrl::FeedAnimator(float step) {
  a->SetFloat("AxisY", v, setFloatDampTime, step);
  // Look input is damped four times as long as the move axes: 0.6 seconds at the default 0.15.
  a->SetFloat("MouseX", mX, 4 * setFloatDampTime, step);
  a->SetFloat("AxisX", h, setFloatDampTime, step);
  // Set without damping and before Dispatch, so animator and handler act on the same probe.
  a->SetBool("Grounded", grounded);
}

// The state is read once per step. A handler that changes baseState, as _Combat does when stowing,
// still finishes its own step, and the new state's handler first runs in the next one. A new
// BaseState value needs a case here, or nothing would handle it.
void HeroCtrl::Dispatch() {
  switch (baseState) {
    case BaseState::Base: _Base(); break;
    case BaseState::Climb: _Climb(); break;
    case BaseState::Swim: _Swim(); break;
    case BaseState::Fly: _Fly(); break;
    case BaseState::Combat: _Combat(); break;
    case BaseState::PhysX: _PhysX(); break;
  }
}

// Tilting here, after the frame's regular update, lets the rotation be applied on top of the
// animated pose. Clearing canSwim or canFly stops the tilt even while the state itself lasts.
void HeroCtrl::LateUpdate() {
  if (canSwim && baseState == BaseState::Swim) {
    DiveRotation(diveRotSpeed);
  } else if (canFly && baseState == BaseState::Fly) {
    DiveRotation(flyRotSpeed);
  }
}

// Taking the root motion and leaving it unused keeps animation from moving the
// character: only the joystick and the handlers' velocities do.
void HeroCtrl::OnAnimatorMove() {}

// Layers count from 0, and the base layer gets no IK. The look pass needs a third animator layer;
// with fewer it is not reached.
void HeroCtrl::OnAnimatorIK(int layer) {
  if (layer == 1) {
    FeetPlacementIK();
  } else if (layer == 2) {
    AimLookIK();
  }
}

}  // namespace game
