#include "platform/tween/TweenSystem.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/EventStream.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/Values.h"

namespace engine {
namespace {

constexpr std::uint8_t kLocal = 1;
constexpr std::uint8_t kBegun = 2;  // its delay is over and its start value taken
constexpr std::uint8_t kDead = 4;

constexpr const char* kAxisNames[3] = {"x", "y", "z"};

GameObject* Resolve(Handle handle) { return static_cast<GameObject*>(HandleTable::Resolve(handle)); }

bool IsTo(TweenKind kind) {
  return kind == TweenKind::MoveTo || kind == TweenKind::ScaleTo || kind == TweenKind::RotateTo;
}

bool AllFinite(const TweenArgs& args) {
  return std::isfinite(args.values.x) && std::isfinite(args.values.y) && std::isfinite(args.values.z) &&
         std::isfinite(args.time) && std::isfinite(args.speed) && std::isfinite(args.delay);
}

// Exact at both ends, so a finished tween sits on its target.
Vector3 Mix(const Vector3& a, const Vector3& b, float e) { return a * (1.0f - e) + b * e; }

float Jitter(float amount, float fade) { return amount == 0.0f ? 0.0f : Random::Range(-amount, amount) * fade; }

Vector3 ReadValue(TweenKind kind, bool local, const Transform& transform) {
  switch (kind) {
    case TweenKind::MoveTo:
    case TweenKind::ShakePosition: return local ? transform.LocalPosition() : transform.Position();
    case TweenKind::RotateTo: return local ? transform.LocalEulerAngles() : transform.EulerAngles();
    case TweenKind::ScaleTo:
    case TweenKind::PunchScale: break;
  }
  return transform.LocalScale();
}

void WritePosition(Transform& transform, bool local, const Vector3& position) {
  if (local) {
    transform.SetLocalPosition(position);
  } else {
    transform.SetPosition(position);
  }
}

EventFields StartFields(const GameObject& object, const TweenArgs& args, bool replaced) {
  EventFields target = EventFields::object();
  for (int i = 0; i < 3; ++i) {
    if (args.given & (1u << i)) target[kAxisNames[i]] = ShortestFloat(args.values[i]);
  }
  const GameObject* receiver = static_cast<GameObject*>(HandleTable::Resolve(args.receiver));
  return {{"action", "start"},
          {"object", object.Path()},
          {"kind", TweenKindName(args.kind)},
          {"target", std::move(target)},
          {"seconds", ShortestFloat(args.time)},
          {"speed", args.speed > 0 ? EventFields(ShortestFloat(args.speed)) : EventFields(nullptr)},
          {"delay", ShortestFloat(args.delay)},
          {"ease", EaseName(args.ease)},
          {"loop", LoopName(args.loop)},
          {"space", args.local ? "local" : "world"},
          {"onComplete", args.onComplete.empty() ? EventFields(nullptr) : EventFields(args.onComplete)},
          {"receiver", receiver ? EventFields(receiver->Path()) : EventFields(nullptr)},
          {"replaced", replaced}};
}

void TraceEnd(const char* action, const GameObject& object, TweenKind kind) {
  if (!EventStream::HasListeners()) return;
  EventStream::Emit("tween", {{"action", action}, {"object", object.Path()}, {"kind", TweenKindName(kind)}});
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world), last_ticks_(world.Clock().ScaledTicks()) {
  world_.AddSystem(FramePhase::Tweens, this);
}

TweenSystem::~TweenSystem() { world_.RemoveSystem(this); }

std::uint32_t& TweenSystem::IndexEntry(Handle object, TweenKind kind) {
  const std::size_t key = std::size_t{object.index} * kTweenKindCount + static_cast<std::size_t>(kind);
  if (key >= index_.size()) index_.resize((std::size_t{object.index} + 1) * kTweenKindCount, 0);
  return index_[key];
}

std::optional<std::size_t> TweenSystem::Find(Handle object, TweenKind kind) const {
  const std::size_t key = std::size_t{object.index} * kTweenKindCount + static_cast<std::size_t>(kind);
  if (key >= index_.size() || index_[key] == 0) return std::nullopt;
  const std::size_t slot = index_[key] - 1;
  const Running& running = running_[slot];
  // The entry may be left from a destroyed object whose handle index came back.
  if (running.object != object || (running.flags & kDead)) return std::nullopt;
  return slot;
}

bool TweenSystem::IsRunning(const GameObject& object, TweenKind kind) const {
  return Find(object.GetHandle(), kind).has_value();
}

// A one-shot tween whose end time the frame has reached no longer runs, though the tween
// phase that writes its last value is still to come: a tween started in its place (by
// a routine that waited as long) then begins afresh instead of being taken for it.
bool TweenSystem::TimeIsUp(std::size_t slot) const {
  const Running& running = running_[slot];
  if (running.loop != LoopType::none) return false;
  const GameObject* object = Resolve(running.object);
  if (object == nullptr || !object->ActiveInHierarchy()) return false;
  std::int64_t duration = running.duration;
  if (!(running.flags & kBegun)) {
    const TweenArgs& args = args_[slot];
    if (args.speed > 0) return false;
    duration = FrameClock::ToTicks(args.time);
  }
  return world_.Clock().ScaledTicks() - running.begins >= duration;
}

bool TweenSystem::Start(GameObject& object, TweenArgs args) {
  if (!AllFinite(args)) {
    Log::Warning(std::string("A ") + TweenKindName(args.kind) + " tween of \"" + object.Path() +
                 "\" was refused: its numbers must be finite");
    return false;
  }
  bool replaced = false;
  if (const std::optional<std::size_t> slot = Find(object.GetHandle(), args.kind)) {
    if (!TimeIsUp(*slot) && args_[*slot] == args) {
      TraceEnd("drop", object, args.kind);
      return false;
    }
    Kill(*slot);
    replaced = true;
  }
  if (EventStream::HasListeners()) EventStream::Emit("tween", StartFields(object, args, replaced));

  Running running;
  running.object = object.GetHandle();
  running.transform = &object.GetTransform();
  // Its time runs from now: the next tween phase adds the whole time since the last one.
  running.begins = world_.Clock().ScaledTicks() + FrameClock::ToTicks(args.delay);
  running.kind = args.kind;
  running.ease = args.ease;
  running.loop = args.loop;
  running.flags = args.local ? kLocal : 0;
  IndexEntry(running.object, args.kind) = static_cast<std::uint32_t>(running_.size() + 1);
  running_.push_back(running);
  args_.push_back(std::move(args));
  return true;
}

// How far the tween is through its current leg, in [0, 1] (going back on the way back of a
// ping-pong); `ends` tells whether a one-shot tween's time is up.
[[gnu::always_inline]] inline float TweenSystem::Fraction(const Running& running, std::int64_t elapsed, bool& ends) {
  const float duration = static_cast<float>(running.duration);
  if (running.loop == LoopType::none || running.duration == 0) {
    ends = elapsed >= running.duration;
    return ends ? 1.0f : static_cast<float>(elapsed) / duration;
  }
  ends = false;
  const std::int64_t leg = elapsed / running.duration;
  const float t = static_cast<float>(elapsed - leg * running.duration) / duration;
  return running.loop == LoopType::pingPong && (leg & 1) ? 1.0f - t : t;
}

// What the tween's value follows at fraction t: the eased share of the way for a move,
// scale or rotation, the reach left for a shake, the swing of a punch.
[[gnu::always_inline]] inline float TweenSystem::Shape(const Running& running, float t) {
  switch (running.kind) {
    case TweenKind::ShakePosition: return 1.0f - t;
    case TweenKind::PunchScale: return PunchCurve(t);
    case TweenKind::MoveTo:
    case TweenKind::ScaleTo:
    case TweenKind::RotateTo: break;
  }
  return Ease(running.ease, t);
}

[[gnu::always_inline]] inline void TweenSystem::Apply(const Running& running, float shape) {
  Transform& transform = *running.transform;
  // A root's world placement is its local one, which is written without a parent's help.
  const bool local = (running.flags & kLocal) || transform.Parent() == nullptr;
  switch (running.kind) {
    case TweenKind::MoveTo: WritePosition(transform, local, Mix(running.from, running.to, shape)); break;
    case TweenKind::ScaleTo: transform.SetLocalScale(Mix(running.from, running.to, shape)); break;
    case TweenKind::RotateTo: {
      const Quaternion rotation = Quaternion::Euler(Mix(running.from, running.to, shape));
      if (local) {
        transform.SetLocalRotation(rotation);
      } else {
        transform.SetRotation(rotation);
      }
      break;
    }
    case TweenKind::ShakePosition: {
      const Vector3& amount = running.to;
      const Vector3 offset =
          shape > 0.0f ? Vector3{Jitter(amount.x, shape), Jitter(amount.y, shape), Jitter(amount.z, shape)} : Vector3{};
      WritePosition(transform, local, running.from + offset);
      break;
    }
    case TweenKind::PunchScale: transform.SetLocalScale(running.from + running.to * shape); break;
  }
}

void TweenSystem::RunPhase(FramePhase, World&) {
  const std::int64_t now = world_.Clock().ScaledTicks();
  const std::int64_t delta = now - last_ticks_;
  // By index: callbacks may end or replace tweens (marked dead, not moved) and start new
  // ones, which join the pass at the end, at their start.
  std::size_t count = running_.size();
  Running* records = running_.data();  // taken again after each callback
  for (std::size_t slot = 0; slot < count; ++slot) {
    Running& running = records[slot];
    if (running.flags & kDead) continue;
    if (Resolve(running.object) == nullptr) {
      Kill(slot);
      continue;
    }
    // The transform answers for its object, whose memory the walk need not read.
    // A tween waits while its object is inactive: its time moves on with the clock.
    if (!running.transform->ActiveInHierarchy()) {
      running.begins += delta;
      continue;
    }
    const std::int64_t elapsed = now - running.begins;
    if (elapsed < 0) continue;
    if (!(running.flags & kBegun)) Begin(slot);
    bool ends;
    Apply(running, Shape(running, Fraction(running, elapsed, ends)));
    if (ends) {
      Finish(slot, running.transform->Owner());
      count = running_.size();
      records = running_.data();
    }
  }
  last_ticks_ = now;
  // Ended records are skipped until they make up an eighth of the array, so a frame in
  // which a few tweens end does not move all the others.
  if (dead_ > 0 && dead_ * 8 >= running_.size()) Compact();
}

void TweenSystem::Begin(std::size_t slot) {
  Running& running = running_[slot];
  const TweenArgs& args = args_[slot];
  running.from = ReadValue(running.kind, running.flags & kLocal, *running.transform);
  float distance = args.values.Magnitude();
  if (IsTo(running.kind)) {
    running.to = running.from;
    for (int i = 0; i < 3; ++i) {
      if (!(args.given & (1u << i))) continue;
      float target = args.values[i];
      if (running.kind == TweenKind::RotateTo) {
        const float turn = target - running.from[i];
        if (turn > 180.0f) target -= 360.0f;
        if (turn < -180.0f) target += 360.0f;
      }
      running.to[i] = target;
    }
    distance = Vector3::Distance(running.from, running.to);
  } else {
    running.to = args.values;
  }
  running.duration = FrameClock::ToTicks(args.speed > 0 ? distance / args.speed : args.time);
  running.flags |= kBegun;
}

void TweenSystem::Finish(std::size_t slot, GameObject& object) {
  const TweenKind kind = running_[slot].kind;
  Kill(slot);
  TweenArgs& args = args_[slot];
  const std::string method = std::move(args.onComplete);
  const Handle receiver_handle = args.receiver.IsNull() ? object.GetHandle() : args.receiver;
  TraceEnd("end", object, kind);
  if (method.empty()) return;
  if (GameObject* receiver = Resolve(receiver_handle)) receiver->SendMessage(method);
}

void TweenSystem::Kill(std::size_t slot) {
  Running& running = running_[slot];
  running.flags |= kDead;
  ++dead_;
  std::uint32_t& entry = IndexEntry(running.object, running.kind);
  if (entry == slot + 1) entry = 0;
}

void TweenSystem::Compact() {
  std::size_t kept = 0;
  for (std::size_t slot = 0; slot < running_.size(); ++slot) {
    if (running_[slot].flags & kDead) continue;
    if (kept != slot) {
      running_[kept] = running_[slot];
      args_[kept] = std::move(args_[slot]);
      std::uint32_t& entry = IndexEntry(running_[kept].object, running_[kept].kind);
      if (entry == slot + 1) entry = static_cast<std::uint32_t>(kept + 1);
    }
    ++kept;
  }
  running_.resize(kept);
  args_.resize(kept);
  dead_ = 0;
}

}  // namespace engine
