#pragma once
// Runs the world's timed routines and its delayed and repeating calls. Waits are kept
// in a heap by due time on the scaled clock, so a frame with nothing due costs one
// comparison however many routines are waiting. Stopped work is dropped lazily: its
// heap entry carries a generation that no longer matches.

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/routines/Routine.h"

namespace engine {

class FrameClock;

class Scheduler {
 public:
  explicit Scheduler(FrameClock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the first stretch at once. Refused (with a warning) on an inactive object.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& routine);
  // Every routine of the component (its object was deactivated).
  void StopAll(const Component& owner);
  bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;

  // `period` 0 calls once. The method must take no argument.
  void Invoke(Component& owner, std::string_view method, float delay, float period);
  // An empty name cancels every call of the component.
  void CancelInvoke(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner, std::string_view method) const;
  // Stops routines and cancels calls: the component is going away.
  void Forget(const Component& owner);

  // The routine phase of the frame: due routines resume and due calls run.
  void RunDue();

  std::size_t RunningCount() const { return running_count_; }

  // Used by the awaitables.
  void WaitTicks(std::uint32_t slot, std::int64_t ticks);
  void WaitNextFrame(std::uint32_t slot);
  void WaitForRoutine(std::uint32_t slot, const RoutineHandle& other);
  void Wake(std::uint32_t slot, std::uint32_t generation);
  std::uint32_t GenerationOf(std::uint32_t slot) const { return routines_[slot].generation; }
  Component* OwnerOf(std::uint32_t slot) const;

 private:
  struct RoutineState {
    Routine::CoroutineHandle coroutine;
    Handle owner;
    const Component* owner_key = nullptr;
    std::uint32_t generation = 1;
    bool in_use = false;
    bool running = false;  // inside resume()
    bool stop_requested = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> waiters;  // slot, generation
  };

  struct Call {
    Handle owner;
    const Component* owner_key = nullptr;
    const MethodInfo* method = nullptr;
    std::int64_t period = 0;
    std::uint32_t generation = 1;
    bool in_use = false;
  };

  enum class EntryKind : std::uint8_t { Routine, Call };
  struct Entry {
    std::int64_t due;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
    EntryKind kind;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  struct FrameWait {
    int frame;
    std::uint32_t slot;
    std::uint32_t generation;
  };

  void Resume(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void RunCall(const Entry& entry);
  void ReleaseCall(std::uint32_t slot);
  void DrainReady();
  void Push(std::int64_t due, std::uint32_t slot, std::uint32_t generation, EntryKind kind);
  std::uint32_t AllocateRoutine();

  FrameClock& clock_;
  std::vector<RoutineState> routines_;
  std::vector<std::uint32_t> free_routines_;
  std::vector<Call> calls_;
  std::vector<std::uint32_t> free_calls_;
  std::priority_queue<Entry, std::vector<Entry>, Later> timed_;
  std::vector<FrameWait> next_frame_;
  std::vector<FrameWait> next_frame_scratch_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ready_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ready_scratch_;
  std::unordered_map<const Component*, std::vector<std::uint32_t>> routines_by_owner_;
  std::unordered_map<const Component*, std::vector<std::uint32_t>> calls_by_owner_;
  std::uint64_t next_order_ = 0;
  std::size_t running_count_ = 0;
};

}  // namespace engine
