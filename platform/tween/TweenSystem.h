#pragma once
// The running tweens of one world, advanced in the frame's tween phase on scaled time.
// Made on first use (World::Service), so a world without tweens pays nothing.
//
// Storage is data-oriented: the per-frame state of every tween sits in one contiguous
// array of small records, walked front to back; what is needed only when a tween starts,
// compares or ends (its arguments, the callback) sits in a parallel array. The running
// tween of each object and kind is found through a flat table indexed by the object's
// handle, so a start costs no search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace engine {

class Transform;

class TweenSystem final : public FrameSystem {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  static TweenSystem& Of(World& world) { return world.Service<TweenSystem>(); }

  // See Tween::Start.
  bool Start(GameObject& object, TweenArgs args);
  bool IsRunning(const GameObject& object, TweenKind kind) const;
  std::size_t Count() const { return running_.size() - dead_; }

  void RunPhase(FramePhase phase, World& world) override;

 private:
  // The per-frame state of one tween: 64 bytes.
  struct Running {
    Handle object;
    Transform* transform = nullptr;  // the object's; used only once `object` resolves
    std::int64_t begins = 0;         // the scaled time its delay ends, later by each pause
    std::int64_t duration = 0;       // ticks, known once it has begun
    Vector3 from;                    // the value when it began
    Vector3 to;                      // the end value, or the amount of a shake or punch
    TweenKind kind = TweenKind::MoveTo;
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    std::uint8_t flags = 0;
  };

  std::optional<std::size_t> Find(Handle object, TweenKind kind) const;
  bool TimeIsUp(std::size_t slot) const;
  void Begin(std::size_t slot);
  static float Fraction(const Running& running, std::int64_t elapsed, bool& ends);
  static float Shape(const Running& running, float t);
  static void Apply(const Running& running, float shape);
  void Finish(std::size_t slot, GameObject& object);
  void Kill(std::size_t slot);
  void Compact();
  std::uint32_t& IndexEntry(Handle object, TweenKind kind);

  World& world_;
  std::int64_t last_ticks_;  // the world's scaled time at the end of the last tween phase
  std::vector<Running> running_;
  std::vector<TweenArgs> args_;  // parallel to running_
  std::size_t dead_ = 0;         // ended records not yet compacted away
  // Per object handle index and kind: the slot of its tween + 1, or 0.
  std::vector<std::uint32_t> index_;
};

}  // namespace engine
