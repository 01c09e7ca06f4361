#pragma once
// The player character's controller. Every physics step it gathers the player's input,
// moves and turns the character from the on-screen joystick relative to the camera,
// probes for ground, feeds the animator's shared parameters and hands over to the
// handler of the current state. Root motion is discarded: all motion comes from the
// joystick translation and from the rigid-body velocities the handlers set.

#include <optional>
#include <vector>

#include "game/hero/AnimControllers.h"
#include "game/hero/BaseState.h"
#include "game/hero/ClimbState.h"
#include "game/hero/WeaponSlot.h"
#include "game/hero/WeaponState.h"
#include "game/hero/Weapons.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeOf.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Joystick.h"

namespace game {

class HeroCtrl : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HeroCtrl";
  static void Describe(engine::ClassBuilder<HeroCtrl>& c);

  // Physics layers with fixed roles: ragdoll bones, and climbable or balancing ground.
  static constexpr int kRagdollLayer = 8;
  // Also the only layer in the default climbLayers. Start turns off collisions between it and the
  // ragdoll layer.
  static constexpr int kClimbLayer = 9;

  int groundLayers = engine::LayerMask::kEverything;
  int wallRunLayers = engine::LayerMask::kEverything;
  bool canRotate = true;
  float rotSpeed = 90;
  float baseDrag = 0;
  float animSpeed = 1.2f;
  float moveSpeed = 1.5f;
  bool canJump = true;
  // A launch speed, not a height: under a gravity of 9.81 and without drag, 4 units per second
  // rises about 0.8 units.
  float jumpHeight = 4;
  float groundedDistance = 1.5f;
  float setFloatDampTime = 0.15f;
  engine::Ref<engine::Joystick> joyStick;
  engine::Vector2 MoveAxis;

 protected:
  // While this is empty the joystick neither moves nor turns the character.
  engine::Ref<engine::Transform> _cam;

 public:
  bool canEvade = true;
  float doubleTapSpeed = 0.3f;
  bool isDoubleTap = false;
  bool is2Fwd = false;
  bool is2Back = false;
  bool is2Left = false;
  bool is2Right = false;
  bool canWallRun = true;
  BaseState baseState = BaseState::Base;
  WeaponState weaponState = WeaponState::None;
  Weapons weapons;
  bool grounded = false;

 protected:
  engine::Ref<engine::Animator> a;

 public:
  engine::Ref<engine::Transform> hero;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::CapsuleCollider> col;
  engine::RaycastHit groundHit;
  // NextWeapon clears this for 0.3 seconds, unless it returns early because the character is not
  // in the Base state.
  bool canNextWeapon = true;
  // Stays off for the swap delay plus 2 seconds. Overlapping swaps could leave both the held and
  // the stowed model visible.
  bool canDrawHolster = true;
  bool climbUp = false;
  bool climbLong = false;
  bool isClimb = false;
  // HeroCamera compares h and v with exact zero to detect a character standing still, so even a
  // tiny leftover value ends its idle orbit.
  float h = 0;
  float v = 0;
  float mX = 0;
  bool doJumpDown = false;
  bool doAtk1Down = false;
  bool doAtk1 = false;
  bool doAtk2Down = false;
  bool doAtk2 = false;
  bool doFwd = false;
  bool doBack = false;
  bool doLeft = false;
  bool doRight = false;
  bool doNextWeapon = false;
  bool doCombat = false;
  bool doFly = false;
  bool doClimb = false;
  bool doWalk = false;
  bool doSprint = false;
  bool doSneak = false;
  bool doLShift = false;
  bool doDance1 = false;
  bool doDance2 = false;
  bool doDance3 = false;
  bool doPullLever = false;
  bool doPushButton = false;
  bool doThrow = false;
  // Layer 0 as the handlers last saw it. Not declared: an animator's snapshot has no
  // value form that a script could read or write.
  engine::AnimatorStateInfo st;
  AnimControllers animCtrl;
  bool canClimb = true;
  int climbLayers = engine::LayerMask::Of({kClimbLayer});
  float climbSpeed = 0.7f;
  float climbCheckRadius = 0.4f;
  float climbCheckDistance = 3;
  float climbOffsetToWall = 0.2f;
  float heightOffsetToEdge = 2.12f;
  float smoothDistanceSpeed = 2;
  ClimbState climbState = ClimbState::None;
  engine::Ref<engine::Transform> curT;
  engine::Vector3 nextPoint;
  float cacheDist = 0;
  bool reset = false;
  bool isTop = false;
  bool isOverhang = false;
  bool jumpOffNext = false;
  float cornerReach = 0.4f;
  bool canSwim = true;
  float swimSpeed = 2.5f;
  float diveRotSpeed = 1;
  float waterDrag = 1.4f;
  float offsetToSurf = 1.6f;
  // Start overwrites this with (0, 2, 0), so a value set beforehand does not last.
  engine::Vector3 liftVector;
  engine::Ref<engine::GameObject> cam;
  float distY = 0;
  float curAngle = 0;
  std::vector<engine::Ref<engine::Transform>> bones;
  bool canFly = true;
  float flySpeed = 7.5f;
  float flyRotSpeed = 1;
  float flyDrag = 1.4f;
  float groundTime = 0;
  bool canRagdoll = true;
  float startRagTime = 0.4f;
  float endRagForce = 0.1f;
  bool startRagdoll = false;
  bool endRagdoll = false;
  bool useIdleFeetPlacement = true;
  engine::Ref<engine::Transform> rootBone;

  bool Grounded() const { return grounded; }

  // Set-up, the step and its dispatch (HeroCtrl.cpp).
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnAnimatorMove() override;
  void OnAnimatorIK(int layer) override;
  // Water volumes (HeroSwimFly.cpp).
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // State handlers, one per BaseState, each in the file of its mode.
  void _Base();
  void _Climb();
  void _Swim();
  void _Fly();
  void _Combat();
  void _PhysX();

  // Combat and weapons (HeroCombat.cpp).
  engine::Routine NextWeapon();
  engine::Routine DrawHolster(float sec, engine::Ref<engine::Renderer> on, engine::Ref<engine::Renderer> off);
  engine::Routine JustHolster();

  // Evades (HeroEvades.cpp).
  engine::Routine DoubleTap(float tapSpeed, float coolDown);
  engine::Routine DoubleForward(float dTapSpeed, float coolDown);
  engine::Routine DoubleBack(float dTapSpeed, float coolDown);
  engine::Routine DoubleLeft(float dTapSpeed, float coolDown);
  engine::Routine DoubleRight(float dTapSpeed, float coolDown);
  struct EvadeDirection;

  // Ragdoll (HeroRagdoll.cpp).
  void StartRagdoll();
  void EndRagdoll(int s);
  void MainRotationRagDoll(float f);

  // Climbing (HeroClimbing.cpp).
  void CheckClimb();
  // Climbing, or something the climb key would climb is within reach up or down.
  bool ClimbInReach() const;
  void ClimbTo();
  void EdgeClimb();
  void CornerLerp(float speed);
  void PullUp();
  // Nudges the character along its own axes so that `dist` approaches `desiredDist`.
  void MatchP(float dist, float desiredDist, engine::Vector3 positive, engine::Vector3 negative);
  void ExitClimb();

  // Walls (HeroWalls.cpp).
  void WallGround();
  void WallRun();
  void WallClimb();
  engine::Routine WallRunCoolDown(float sec);

  // Swimming and flying (HeroSwimFly.cpp).
  void Floating(float distToSurf, engine::Vector3 liftVec);
  void DiveRotation(float speed);

  // Foot placement and look IK (HeroIK.cpp).
  void FeetPlacementIK();
  void AimLookIK();

 private:
  // The step (HeroCtrl.cpp).
  void GatherInput();
  void MoveWithJoystick(float step);
  void ProbeGround();
  void FeedAnimator(float step);
  void Dispatch();

  // On foot (HeroOnFoot.cpp).
  void BackOnFoot();

  // Climbing (HeroClimbing.cpp).
  float ClimbReach() const;
  std::optional<engine::RaycastHit> ClimbProbe(bool up, float reach) const;

  // Ground and air handling shared on foot and in combat (HeroGroundAndAir.cpp).
  void TakeOff(bool allowed, bool lift);
  void StopDriftAndLookTurn(float step);
  void InTheAir(float step);
  engine::Vector3 ClearOfWalls(engine::Vector3 move) const;
  void LookTurn(float step);
  void LandingOnGround(float step);
  void LandingInAir(float step);
  bool Jumping() const;
  void RequestAttack(const char* attack);
  // On foot a gait is known to play by its state's name, in combat by its tag.
  void ToggleGait(bool byTag);
  void LowerEvadeAndWallRun();

  // Swimming and flying (HeroSwimFly.cpp).
  bool TouchesWater(const engine::Collider& other) const;
  engine::Vector3 CameraForward() const;
  void SwimFlyLookTurn(float step);
  // Evades (HeroEvades.cpp).
  engine::Routine DoubleEvade(EvadeDirection direction, float dTapSpeed, float coolDown);

  // Combat and weapons (HeroCombat.cpp).
  void Draw(const WeaponSlot& slot);
  engine::Routine PutAway(const WeaponSlot& slot);
  void ShowWeaponRow(WeaponState selected);
};

}  // namespace game
