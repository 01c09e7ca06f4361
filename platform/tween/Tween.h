#pragma once
// Tweens: an object's position, scale or rotation driven towards a target over time, or
// shaken and punched about where it stands. Started through a builder:
//
//   Tween::MoveTo(piece).X(1).Y(2).Time(1).Ease(EaseType::easeInOutBack).Start();
//   Tween::RotateTo(piece).Z(900).Speed(220).Ease(EaseType::linear).Start();
//   Tween::PunchScale(slot).X(0.2f).Y(0.2f).OnComplete("Settled", board).Start();
//
// Defaults: 1 s, no delay, easeOutExpo, no loop, world space. docs/engine.md ("Tweens")
// has the rules: the speed rule, the angle wrap, replacement, pausing and ending.

#include <cstdint>
#include <string>

#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

namespace engine {

class GameObject;

enum class TweenKind : std::uint8_t { MoveTo, ScaleTo, RotateTo, ShakePosition, PunchScale };
inline constexpr int kTweenKindCount = 5;

// "move", "scale", "rotate", "shake", "punch": the names of traces and scripts.
const char* TweenKindName(TweenKind kind);

// Everything a tween was asked for. Two tweens of one kind on one object with equal
// arguments are the same tween (the later is dropped).
struct TweenArgs {
  TweenKind kind = TweenKind::MoveTo;
  std::uint8_t given = 0;  // bit i: component i of `values` was given
  Vector3 values;          // targets, or amounts of a shake or punch; 0 where not given
  float time = 1;
  float speed = 0;  // above 0: decides the duration
  float delay = 0;
  EaseType ease = EaseType::easeOutExpo;
  LoopType loop = LoopType::none;
  bool local = false;
  std::string onComplete;
  Handle receiver;  // null: the tweened object

  friend bool operator==(const TweenArgs&, const TweenArgs&) = default;
};

class Tween {
 public:
  static Tween MoveTo(GameObject& object) { return Tween(object, TweenKind::MoveTo); }
  static Tween ScaleTo(GameObject& object) { return Tween(object, TweenKind::ScaleTo); }
  // Euler angles in degrees.
  static Tween RotateTo(GameObject& object) { return Tween(object, TweenKind::RotateTo); }
  // The components are the largest offsets, in metres.
  static Tween ShakePosition(GameObject& object) { return Tween(object, TweenKind::ShakePosition); }
  // The components are the amounts added to the scale at the height of the punch.
  static Tween PunchScale(GameObject& object) { return Tween(object, TweenKind::PunchScale); }

  // One component of the target (or amount); a component not given keeps its value.
  Tween& X(float value) { return SetComponent(0, value); }
  Tween& Y(float value) { return SetComponent(1, value); }
  Tween& Z(float value) { return SetComponent(2, value); }
  Tween& Target(const Vector3& value) { return X(value.x).Y(value.y).Z(value.z); }

  Tween& Time(float seconds) {
    args_.time = seconds;
    return *this;
  }
  // Units (metres, scale units, degrees) per second; the duration is then the distance
  // between start and end values divided by the speed, whatever Time says.
  Tween& Speed(float units_per_second) {
    args_.speed = units_per_second;
    return *this;
  }
  Tween& Delay(float seconds) {
    args_.delay = seconds;
    return *this;
  }
  Tween& Ease(EaseType ease) {
    args_.ease = ease;
    return *this;
  }
  Tween& Loop(LoopType loop) {
    args_.loop = loop;
    return *this;
  }
  // Local position and rotation, under the parent; the default is world space.
  Tween& Local(bool local = true) {
    args_.local = local;
    return *this;
  }
  // A named message to `receiver` (the tweened object when null) once the tween ends; a
  // looping tween never ends.
  Tween& OnComplete(std::string method, GameObject* receiver = nullptr);

  // Returns false when the tween does not run: an identical one runs on the object, or a
  // value is not finite.
  bool Start();

  const TweenArgs& Args() const { return args_; }

 private:
  Tween(GameObject& object, TweenKind kind) : object_(&object) { args_.kind = kind; }
  Tween& SetComponent(int index, float value);

  GameObject* object_;
  TweenArgs args_;
};

}  // namespace engine
