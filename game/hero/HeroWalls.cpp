// Walls: the low and high wall check on the ground (for vaults and climb-overs), wall
// runs in the air with their cool-down, and climbing a climbable wall, the `Wall`
// sub-state of climbing. The probes are short rays from the feet or above them.

#include <cmath>

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Physics;
using engine::Vector3;

void HeroCtrl::WallRun() {
  if (!canWallRun || v < 0.2f) return;
  const Vector3 u = hero->Up();
  const Vector3 f = hero->Forward();
  const Vector3 r = hero->Right();
  if (a->IsInTransition(0) || (rb && rb->IsKinematic())) return;
  const Vector3 origin = hero->Position() + u;
  const float reach = col->Radius() + 0.2f;
  // The side probes lean a quarter forward; they are cast as they are, unnormalised.
  const bool left = Physics::Raycast(origin, f * 0.25f - r, reach, wallRunLayers).has_value();
  const bool right = Physics::Raycast(origin, r + f * 0.25f, reach, wallRunLayers).has_value();
  const bool ahead = Physics::Raycast(origin, f, reach, wallRunLayers).has_value();

  // A run already playing is neither asked for again nor given another cool-down.
  const auto request = [this](const char* parameter, const char* state) {
    if (st.IsName(state)) return;
    a->SetBool(parameter, true);
    StartRoutine(WallRunCoolDown(3));
  };
  if (left || right || ahead) {
    if (left || right) {
      if (rb) rb->SetVelocity(f * std::fabs(v) + u * 3.0f);
      if (left) {
        request("WallRunL", "WallRun.RunL");
      } else {
        request("WallRunR", "WallRun.RunR");
      }
    } else {
      if (rb) rb->SetVelocity(f * 0.5f);
      request("WallRunUp", "WallRun.RunUp");
    }
    if (doJumpDown) a->SetBool("Jump", true);
  }
  a->SetBool("WallRunL", left);
  a->SetBool("WallRunR", right);
  a->SetBool("WallRunUp", ahead);
}

engine::Routine HeroCtrl::WallRunCoolDown(float sec) {
  canWallRun = true;
  co_await engine::WaitForSeconds{sec * 0.25f};
  canWallRun = false;
  if (a) {
    a->SetBool("WallRunL", false);
    a->SetBool("WallRunR", false);
    a->SetBool("WallRunUp", false);
  }
  co_await engine::WaitForSeconds{sec};
  canWallRun = true;
}

void HeroCtrl::WallGround() {
  if (v < 0.5f) {
    a->SetBool("WallLow", false);
    a->SetBool("WallHigh", false);
    return;
  }
  const Vector3 u = hero->Up();
  const Vector3 f = hero->Forward();
  const Vector3 p = hero->Position();
  const float r = col->Radius();
  const bool high = Physics::Raycast(p + u * 1.4f, f, r * 1.6f, wallRunLayers).has_value();
  const bool low = Physics::Raycast(p + u, f, r * 1.5f, wallRunLayers).has_value();
  if (doJumpDown) a->SetInteger("RandomM", engine::Random::Range(0, 3));
  a->SetBool("WallLow", low && !high);
  a->SetBool("WallHigh", high);
}

// The wall object's origin marks the top of the wall: near it the character hangs from
// the top edge as from a ledge.
void HeroCtrl::WallClimb() {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  if (grounded && v < 0) climbState = ClimbState::None;
  const Vector3 local = curT->InverseTransformPoint(hero->Position());
  a->SetBool("WallClimb", true);
  if (std::fabs(local.y) < 1.1f * heightOffsetToEdge) {
    a->SetBool("WallClimb", false);
    climbState = ClimbState::Edge;
    return;
  }
  MatchP(std::fabs(local.z), climbOffsetToWall, Vector3::Forward(), Vector3::Back());
  if (v == 0) return;

  const Vector3 target = hero->TransformPoint(v > 0 ? Vector3::Up() : Vector3::Down());
  if (v < 0) {
    // Past the wall's bottom edge nothing is left to hold on to.
    const bool wall = Physics::Raycast(hero->Position(), hero->Forward(), climbOffsetToWall, climbLayers).has_value();
    if (!wall || grounded) climbState = ClimbState::None;
  }
  hero->SetPosition(Vector3::Lerp(hero->Position(), target, engine::Time::FixedDeltaTime() * climbSpeed * 1.3f));
}

}  // namespace game
