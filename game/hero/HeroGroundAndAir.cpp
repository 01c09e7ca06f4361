// The ground and air handling the character shares on foot and in combat: the take-off,
// the cancelling of horizontal drift, look turning, attack requests, the gait toggles,
// landing permission and the resets of the jump, evade and wall-run one-shots, and the
// walls that stop her walk.

#include "game/hero/HeroCtrl.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kWallSkin = 0.02f;    // metres kept between her capsule and a wall she walks into
constexpr float kStepHeight = 0.35f;  // metres: lower things are steps, which the physics lifts her onto
constexpr float kSteepest = 0.7f;     // the up part of a normal below which a face is a wall

}  // namespace

// The walk's move for this step, stopped a skin short of a wall ahead and turned along
// it. Moved into a wall by her transform, the body would sink in until the physics
// pushed it out, her drawn body deeper than her capsule.
Vector3 HeroCtrl::ClearOfWalls(Vector3 move) const {
  if (!col || (baseState != BaseState::Base && baseState != BaseState::Combat)) return move;
  const Vector3 up = hero->Up();
  const Vector3 flat = move - up * Vector3::Dot(move, up);
  const float length = flat.Magnitude();
  if (length < 1e-6f) return move;
  const Vector3 direction = flat / length;
  const float radius = col->Radius();
  const float bottom = col->Center().y - col->Height() / 2;
  const Vector3 low = hero->Position() + up * (bottom + radius + kStepHeight);
  const Vector3 high = hero->Position() + up * std::max(bottom + col->Height() - radius, bottom + radius + kStepHeight);
  const auto hit = engine::Physics::CapsuleCast(low, high, radius, direction, length + kWallSkin, groundLayers);
  if (!hit || std::fabs(Vector3::Dot(hit->normal, up)) > kSteepest) return move;
  const float travel = std::max(0.0f, hit->distance - kWallSkin);
  Vector3 wall = hit->normal - up * Vector3::Dot(hit->normal, up);
  wall = wall.Normalized();
  Vector3 rest = direction * (length - travel);
  rest = rest - wall * std::min(0.0f, Vector3::Dot(rest, wall));
  return direction * travel + rest + (move - flat);
}

// Not while a jump or a landing plays; `lift` gives the jump its upward speed.
void HeroCtrl::TakeOff(bool allowed, bool lift) {
  if (!doJumpDown || !allowed || st.IsTag("Jump") || st.IsTag("Land")) return;
  a->SetBool("Jump", true);
  if (lift && rb) rb->SetVelocity(hero->Up() * jumpHeight);
}

// A grounded character keeps only its vertical speed, so a jump set just before keeps its rise.
void HeroCtrl::StopDriftAndLookTurn(float step) {
  if (rb && !rb->IsKinematic()) rb->SetVelocity({0, rb->Velocity().y, 0});
  if (canRotate && !doLShift) LookTurn(step);
}

void HeroCtrl::InTheAir(float step) {
  LandingInAir(step);
  if (canRotate) LookTurn(step);
  WallRun();
}

void HeroCtrl::LookTurn(float step) { hero->Rotate(Vector3::Up(), mX * rotSpeed * 0.5f * step, engine::Space::Self); }

// Landing debounce: air time and ground time since the last reset add up to 0.4 s
// before landing is allowed again.
void HeroCtrl::LandingOnGround(float step) {
  if (a->GetBool("CanLand")) {
    groundTime = 0;
  } else {
    groundTime += step;
    if (groundTime >= 0.4f) a->SetBool("CanLand", true);
  }
}

// Landing is barred for the first 0.2 s in the air; after 0.3 s it is left as it is.
void HeroCtrl::LandingInAir(float step) {
  if (groundTime > 0.3f) return;
  groundTime += step;
  a->SetBool("CanLand", groundTime >= 0.2f);
}

// An attack takes over from whichever gait was chosen.
void HeroCtrl::RequestAttack(const char* attack) {
  a->SetBool(attack, true);
  a->SetBool("Walking", false);
  a->SetBool("Sprinting", false);
  a->SetBool("Sneaking", false);
}

namespace {

struct GaitKey {
  bool HeroCtrl::*key;
  const char* gait;
  const char* state;  // how on foot knows the gait plays
  const char* tag;    // how combat knows it
  const char* other1;
  const char* other2;
};

constexpr GaitKey kGaitKeys[] = {
    {&HeroCtrl::doWalk, "Walking", "WalkTree.TreeW", "WalkTree", "Sneaking", "Sprinting"},
    {&HeroCtrl::doSprint, "Sprinting", "SprintTree.TreeS", "SprintTree", "Walking", "Sneaking"},
    {&HeroCtrl::doSneak, "Sneaking", "SneakTree.TreeSn", "SneakTree", "Walking", "Sprinting"},
};

}  // namespace

// The first gait key that went down toggles its gait; choosing one clears the other two.
void HeroCtrl::ToggleGait(bool byTag) {
  for (const GaitKey& key : kGaitKeys) {
    if (!(this->*key.key)) continue;
    if (byTag ? st.IsTag(key.tag) : st.IsName(key.state)) {
      a->SetBool(key.gait, false);
    } else {
      a->SetBool(key.gait, true);
      a->SetBool(key.other1, false);
      a->SetBool(key.other2, false);
    }
    return;
  }
}

bool HeroCtrl::Jumping() const { return st.IsTag("Jump") || st.IsTag("LedgeJump"); }

// Called once layer 0 has settled into its current state, which is when one-shot
// parameters are lowered.
void HeroCtrl::LowerEvadeAndWallRun() {
  if (st.IsTag("Evade")) {
    a->SetBool("Evade_F", false);
    a->SetBool("Evade_B", false);
    a->SetBool("Evade_L", false);
    a->SetBool("Evade_R", false);
  }
  if (st.IsTag("WallRun") && grounded) {
    a->SetBool("WallRunL", false);
    a->SetBool("WallRunR", false);
    a->SetBool("WallRunUp", false);
  }
}

}  // namespace game
