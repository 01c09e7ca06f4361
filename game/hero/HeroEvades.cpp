// Evades: a direction key tapped twice quickly. `DoubleTap` notices the first press and
// hands over to the routine of that direction, which waits for the second press, raises
// the evade and holds the cooldown. The evade is the animation alone: nothing here moves
// the character.

#include "game/hero/HeroCtrl.h"
#include "platform/core/FrameClock.h"

namespace game {

// What tells the four evade routines apart.
struct HeroCtrl::EvadeDirection {
  bool HeroCtrl::*pressed;
  bool HeroCtrl::*running;
  const char* parameter;
};

namespace {

constexpr HeroCtrl::EvadeDirection kForward{&HeroCtrl::doFwd, &HeroCtrl::is2Fwd, "Evade_F"};
constexpr HeroCtrl::EvadeDirection kBack{&HeroCtrl::doBack, &HeroCtrl::is2Back, "Evade_B"};
constexpr HeroCtrl::EvadeDirection kLeft{&HeroCtrl::doLeft, &HeroCtrl::is2Left, "Evade_L"};
constexpr HeroCtrl::EvadeDirection kRight{&HeroCtrl::doRight, &HeroCtrl::is2Right, "Evade_R"};

}  // namespace

// One direction at a time: the detection stays raised until the evade routine it started,
// cooldown included, is over. Without a direction key it ends in its first stretch.
engine::Routine HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
  isDoubleTap = true;
  if (doFwd && !is2Fwd) {
    co_await DoubleForward(tapSpeed, coolDown);
  } else if (doBack && !is2Back) {
    co_await DoubleBack(tapSpeed, coolDown);
  } else if (doLeft && !is2Left) {
    co_await DoubleLeft(tapSpeed, coolDown);
  } else if (doRight && !is2Right) {
    co_await DoubleRight(tapSpeed, coolDown);
  }
  isDoubleTap = false;
}

engine::Routine HeroCtrl::DoubleForward(float dTapSpeed, float coolDown) {
  return DoubleEvade(kForward, dTapSpeed, coolDown);
}
engine::Routine HeroCtrl::DoubleBack(float dTapSpeed, float coolDown) { return DoubleEvade(kBack, dTapSpeed, coolDown); }
engine::Routine HeroCtrl::DoubleLeft(float dTapSpeed, float coolDown) { return DoubleEvade(kLeft, dTapSpeed, coolDown); }
engine::Routine HeroCtrl::DoubleRight(float dTapSpeed, float coolDown) {
  return DoubleEvade(kRight, dTapSpeed, coolDown);
}

// A press inside the first 0.1 s is the same tap still down and does not count; after it
// the key is polled once a frame, reading the flag the latest physics step left, until
// the window's frame time is used up. The routine runs on whatever state the character
// changes to meanwhile, and a swapped controller gets the evade.
engine::Routine HeroCtrl::DoubleEvade(EvadeDirection direction, float dTapSpeed, float coolDown) {
  this->*direction.running = true;
  float t = 0;
  co_await engine::WaitForSeconds{0.1f};
  while (t < dTapSpeed) {
    t += engine::Time::DeltaTime();
    co_await engine::WaitForSeconds{0.01f};
    if (this->*direction.pressed) {
      if (a) a->SetBool(direction.parameter, true);
      co_await engine::WaitForSeconds{coolDown};
      break;
    }
  }
  this->*direction.running = false;
}

}  // namespace game
