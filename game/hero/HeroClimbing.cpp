// Climbing: climb detection, and `_Climb` with its sub-states: the move to a detected
// target, hanging and shimmying along a ledge, corners, the pull-up onto a top edge and
// the way back on foot. The body is kinematic while climbing, so every move here sets
// the position directly; the wall climb itself lives with the other walls.

#include <cmath>
#include <optional>
#include <string>

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Vector3;

namespace {

bool WallLike(const engine::Transform& target) {
  const std::string& name = target.Owner().Name();
  return name == "climbArea" || name == "climbWall";
}

bool Ledge(const std::string& name) {
  return name == "climbObject" || name == "climbObjectOh" || name == "climbObjectTop" || name == "climbObjectTopOh";
}

// What an object offers is told by its name alone; a wall is only climbed upward.
bool Climbable(const std::string& name, bool up) {
  return Ledge(name) || name == "climbArea" || (name == "climbWall" && up);
}

}  // namespace

void HeroCtrl::CheckClimb() {
  if (!canClimb || !doClimb) return;
  // Compared in double precision, as the single-precision 0.2 lies just above it.
  const double forward = v;
  bool up;
  if (forward > 0.2) {
    up = true;
  } else if (forward < -0.2) {
    up = false;
  } else {
    return;
  }

  climbCheckDistance = ClimbReach();
  if (up && isTop) return;
  const auto hit = ClimbProbe(up, climbCheckDistance);
  if (!hit) return;
  engine::Transform* target = hit->GetTransform();

  if (curT.Get() != target) {
    curT = target;
    nextPoint = hit->point;
  }
  if (!up) {
    isTop = false;
    a->SetBool("Top", false);
  }
  a->SetInteger("RandomM", engine::Random::Range(0, 3));

  const std::string& name = curT->Owner().Name();
  if (Ledge(name)) {
    if (name.starts_with("climbObjectTop")) isTop = true;
    if (name.ends_with("Oh")) isOverhang = true;
    climbState = ClimbState::Climb;
  } else if (name == "climbWall" && up) {
    isTop = true;
    climbState = grounded ? ClimbState::Wall : ClimbState::Area;
  } else if (name == "climbArea") {
    climbState = ClimbState::Area;
  } else {
    climbState = ClimbState::None;
  }
  if (climbState != ClimbState::None && rb) rb->SetIsKinematic(true);
  isClimb = true;
  climbUp = up;
  climbLong = hit->distance > 1;
}

// In the air on foot only a short reach: a jump can catch a ledge just above the hands.
float HeroCtrl::ClimbReach() const { return !grounded && baseState == BaseState::Base ? 0.4f : cacheDist; }

// A capsule across the front and back of the character, level with the hands, swept up
// or down; a hit on an object turned 60 degrees or more against her does not count.
std::optional<engine::RaycastHit> HeroCtrl::ClimbProbe(bool up, float reach) const {
  const Vector3 u = hero->Up();
  const Vector3 f = hero->Forward();
  const Vector3 hands = hero->Position() + u * heightOffsetToEdge;
  auto hit = engine::Physics::CapsuleCast(hands + f, hands - f, climbCheckRadius, up ? u : -u, reach, climbLayers);
  if (hit && Vector3::Angle(hero->Right(), hit->GetTransform()->Right()) >= 60) return std::nullopt;
  return hit;
}

bool HeroCtrl::ClimbInReach() const {
  if (baseState == BaseState::Climb) return true;
  if (!canClimb || !hero || baseState != BaseState::Base) return false;
  const float reach = ClimbReach();
  for (const bool up : {true, false}) {
    const auto hit = ClimbProbe(up, reach);
    if (hit && Climbable(hit->GetTransform()->Owner().Name(), up)) return true;
  }
  return false;
}

void HeroCtrl::_Climb() {
  st = a->CurrentState(0);
  // The exit is let happen again once she holds on anew.
  if (climbState != ClimbState::None) reset = false;
  switch (climbState) {
    case ClimbState::Climb:
    case ClimbState::Area:
      ClimbTo();
      break;
    case ClimbState::Top:
      isTop = false;
      PullUp();
      break;
    case ClimbState::Corner:
      CornerLerp(climbSpeed);
      break;
    case ClimbState::Wall:
      WallClimb();
      break;
    case ClimbState::Edge:
      EdgeClimb();
      break;
    case ClimbState::None:
      if (!reset) ExitClimb();
      CheckClimb();
      break;
  }

  // Letting go drops the character; the jump itself is asked for in the first step on foot.
  if (doJumpDown) {
    climbState = ClimbState::None;
    jumpOffNext = v != 0;
  }

  if (!a->IsInTransition(0)) {
    if (st.IsTag("Jump")) a->SetBool("Jump", false);
    if (st.IsTag("Oh")) {
      a->SetBool("Overhang", false);
      isOverhang = false;
    }
  }
}

void HeroCtrl::ClimbTo() {
  const float step = engine::Time::FixedDeltaTime();
  if (isClimb) {
    const char* request = climbUp ? (climbLong ? "Climb" : "ClimbShort") : (climbLong ? "ClimbDown" : "ClimbDownShort");
    a->SetBool(request, true);
    isClimb = false;
  }
  if (grounded && v < 0) climbState = ClimbState::None;
  if (st.IsTag("Pre")) return;

  const Vector3 target = nextPoint - hero->Up() * heightOffsetToEdge - hero->Forward() * climbOffsetToWall;
  hero->SetPosition(Vector3::Lerp(hero->Position(), target, climbSpeed * 11 * step));
  if (Vector3::Distance(hero->Position(), target) > 0.1f) return;

  a->SetBool("Climb", false);
  a->SetBool("ClimbShort", false);
  a->SetBool("ClimbDown", false);
  a->SetBool("ClimbDownShort", false);
  if (isOverhang) a->SetBool("Overhang", true);
  climbState = curT && WallLike(*curT) ? ClimbState::Wall : ClimbState::Edge;
}

void HeroCtrl::EdgeClimb() {
  // A ledge that has gone leaves nothing to hang from.
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const float step = engine::Time::FixedDeltaTime();
  const Vector3 local = curT->InverseTransformPoint(hero->Position());
  MatchP(std::fabs(local.z), climbOffsetToWall, Vector3::Forward(), Vector3::Back());
  MatchP(std::fabs(local.y), heightOffsetToEdge, Vector3::Up(), Vector3::Down());
  if (isOverhang) a->SetBool("Overhang", true);

  if (!st.IsTag("Oh") && !a->IsInTransition(0)) {
    if (h != 0) {
      const bool right = h > 0;
      const Vector3 side = right ? hero->Right() : -hero->Right();
      const Vector3 hands = hero->Position() + hero->Forward() * climbOffsetToWall + hero->Up() * heightOffsetToEdge;
      if (const auto corner = engine::Physics::SphereCast(hands, 0.2f, side, 0.4f, climbLayers)) {
        nextPoint = corner->point;
        curT = corner->GetTransform();
        a->SetBool(right ? "CornerR" : "CornerL", true);
        cornerReach = right ? 0.4f : -0.4f;
        climbState = ClimbState::Corner;
      }
      // The two directions take the fast and the slow half of the cycle in opposite order.
      const bool first_half = st.NormalizedTime() - std::floor(st.NormalizedTime()) < 0.5f;
      const float speed = right ? (first_half ? 0.9f : 0.3f) : -(first_half ? 0.3f : 0.9f);
      hero->Translate(curT->Right().Normalized() * (speed * step), engine::Space::World);
    }
    if (isTop && doClimb) {
      a->SetBool("Top", true);
      climbState = ClimbState::Top;
    }
  }

  if (local.x >= 0.44f) {
    a->SetBool("HangR", true);
    if (local.x >= 0.5f) climbState = ClimbState::None;
  } else if (local.x <= -0.44f) {
    a->SetBool("HangL", true);
    if (local.x <= -0.5f) climbState = ClimbState::None;
  } else {
    a->SetBool("HangL", false);
    a->SetBool("HangR", false);
    if (!a->IsInTransition(0)) CheckClimb();
  }
}

void HeroCtrl::CornerLerp(float speed) {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const float step = engine::Time::FixedDeltaTime();
  const float angle = Vector3::Angle(hero->Right(), curT->Right());
  const float rate = angle <= 15 ? 15.0f : 4.0f;
  a->SetBool("HangL", false);
  a->SetBool("HangR", false);
  const Vector3 target = nextPoint + hero->Right() * cornerReach - hero->Forward() * climbOffsetToWall -
                         hero->Up() * heightOffsetToEdge;
  hero->SetPosition(Vector3::Lerp(hero->Position(), target, rate * speed * step));
  // The climbing code never turns the character: only the shared facing brings it in line.
  if (angle > 0.01f) return;
  const Vector3 local = curT->InverseTransformPoint(hero->Position());
  MatchP(std::fabs(local.z), climbOffsetToWall, Vector3::Forward(), Vector3::Back());
  a->SetBool("CornerL", false);
  a->SetBool("CornerR", false);
  climbState = ClimbState::Edge;
}

// Driven by the pull-up clip's normalised time: up, then over the edge, then the body is
// handed back to physics with its horizontal speed held at 0 until the clip ends.
void HeroCtrl::PullUp() {
  if (!st.IsTag("Top") || a->IsInTransition(0)) return;
  const float step = engine::Time::FixedDeltaTime();
  const float t = st.NormalizedTime();
  if (t > 1) {
    climbState = ClimbState::None;
  } else if (t <= 0.4f) {
    hero->Translate(Vector3::Up() * (step * climbSpeed * 8));
  } else if (t <= 0.6f) {
    hero->Translate(Vector3::Forward() * (step * climbSpeed * 2.5f));
    if (rb && !rb->IsKinematic()) rb->SetVelocity({0, rb->Velocity().y, 0});
  } else if (rb) {
    rb->SetIsKinematic(false);
    rb->SetVelocity({0, rb->Velocity().y, 0});
  }
}

// Rounded to centimetres so that a matched distance stops the nudging. Too far goes
// fast only beyond 0.1 over; any shortfall goes fast.
void HeroCtrl::MatchP(float dist, float desiredDist, Vector3 positive, Vector3 negative) {
  const auto centimetres = [](float x) { return std::nearbyint(static_cast<double>(x) * 100.0); };
  if (centimetres(dist) == centimetres(desiredDist)) return;
  float s = climbSpeed * engine::Time::FixedDeltaTime();
  if (dist > desiredDist) {
    s = dist > desiredDist + 0.1f ? s * 2 * smoothDistanceSpeed : s / (smoothDistanceSpeed / 1.5f);
    hero->Translate(positive * s);
  } else if (dist < desiredDist) {
    hero->Translate(negative * (s * 2 * smoothDistanceSpeed));
  }
}

void HeroCtrl::ExitClimb() {
  if (!animCtrl.climb) return;
  if (rb) rb->SetIsKinematic(false);
  isTop = false;
  isOverhang = false;
  curT = nullptr;
  climbState = ClimbState::None;
  a->SetController(animCtrl.baseC);
  baseState = BaseState::Base;
  reset = true;
}

}  // namespace game
