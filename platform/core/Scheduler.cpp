/*
 * Runs coroutines and delayed method calls for components, on scaled game time. Start runs a
 * routine at once up to its first wait; the awaitables then park its slot in the next-frame list,
 * the timed queue or a waiter list, and RunDue resumes what has come due. Slots are reused, so a
 * parked entry carries the generation it was made with and is dropped if that no longer matches.
 * Resumed code may itself start or stop routines and calls, so state is looked up again by slot
 * after it has run.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// An emptied list stays, so a component that starts a routine every step reuses its
// storage; Forget drops it with the component.
void EraseValue(std::unordered_map<const Component*, std::vector<std::uint32_t>>& by_owner, const Component* owner,
                std::uint32_t slot) {
  // Uses find rather than operator[], because a routine forgotten while it runs finishes after its
  // owner's list is gone.
  const auto it = by_owner.find(owner);
  if (it != by_owner.end()) std::erase(it->second, slot);
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception so the handlers below can tell its type. When this function
    // returns, the coroutine goes on to its final suspend point, so an error ends it as a normal
    // return would.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine stopped on an error: ") + e.what());
  } catch (...) {
    Log::Error("A routine stopped on an error");
  }
}

Scheduler::Scheduler(FrameClock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
  for (RoutineState& state : routines_) {
    if (state.in_use && state.coroutine) state.coroutine.destroy();
  }
}

// Growing the vector may move its elements, so no reference to a RoutineState may be held across
// this call.
std::uint32_t Scheduler::AllocateRoutine() {
  if (!free_routines_.empty()) {
    const std::uint32_t slot = free_routines_.back();
    free_routines_.pop_back();
    return slot;
  }
  routines_.emplace_back();
  return static_cast<std::uint32_t>(routines_.size() - 1);
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  Routine::CoroutineHandle coroutine = routine.Release();
  if (!coroutine) return {};
  if (!owner.Owner().ActiveInHierarchy()) {
    Log::Warning("Routine not started: object \"" + owner.Owner().Name() + "\" is inactive");
    // Release has handed the frame over to this function, so a refused routine must be destroyed
    // here.
    coroutine.destroy();
    return {};
  }
  const std::uint32_t slot = AllocateRoutine();
  RoutineState& state = routines_[slot];
  state.coroutine = coroutine;
  state.owner = owner.GetHandle();
  state.owner_key = &owner;
  state.in_use = true;
  state.stop_requested = false;
  state.waiters.clear();
  coroutine.promise().scheduler = this;
  coroutine.promise().slot = slot;
  // Registered before the first Resume, so that a StopAll from inside the first stretch finds this
  // routine.
  routines_by_owner_[&owner].push_back(slot);
  ++running_count_;
  // Made before Resume, which may finish the routine and raise the slot's generation. The returned
  // handle then correctly reads as not running.
  const RoutineHandle handle(this, slot, state.generation);
  Resume(slot);
  return handle;
}

// A routine that was stopped from inside its own stretch counts as ended at once, although its
// frame lives until the stretch returns.
bool Scheduler::IsRunning(std::uint32_t slot, std::uint32_t generation) const {
  return slot < routines_.size() && routines_[slot].in_use && routines_[slot].generation == generation &&
         !routines_[slot].stop_requested;
}

Component* Scheduler::OwnerOf(std::uint32_t slot) const {
  return static_cast<Component*>(HandleTable::Resolve(routines_[slot].owner));
}

void Scheduler::Resume(std::uint32_t slot) {
  {
    RoutineState& state = routines_[slot];
    // While this is set, Finish only records the request, because a coroutine may be destroyed
    // only when it is suspended.
    state.running = true;
    Routine::CoroutineHandle coroutine = state.coroutine;
    coroutine.resume();
  }
  // The vector may have grown while the routine ran; look the state up again.
  RoutineState& state = routines_[slot];
  state.running = false;
  if (state.stop_requested || state.coroutine.done()) Finish(slot);
}

void Scheduler::Finish(std::uint32_t slot) {
  RoutineState& state = routines_[slot];
  if (!state.in_use) return;
  if (state.running) {
    // Stopped from inside its own stretch: end it once the stretch returns.
    state.stop_requested = true;
    return;
  }
  // Kept in a local because the slot is given back before the frame is destroyed: a destructor
  // that starts a routine may take this very slot.
  Routine::CoroutineHandle coroutine = state.coroutine;
  state.coroutine = {};
  state.in_use = false;
  // Makes handles and queue entries of the ended routine stale; 0 is skipped when the counter
  // wraps.
  if (++state.generation == 0) state.generation = 1;
  // Waiters are queued rather than resumed here, so they run from DrainReady and not nested inside
  // whatever ended this routine.
  for (const auto& waiter : state.waiters) ready_.push_back(waiter);
  state.waiters.clear();
  EraseValue(routines_by_owner_, state.owner_key, slot);
  free_routines_.push_back(slot);
  --running_count_;
  // Destroying the frame may run destructors that start or stop other routines.
  coroutine.destroy();
}

void Scheduler::Stop(const RoutineHandle& routine) {
  if (routine.GetScheduler() != this || !IsRunning(routine.Slot(), routine.Generation())) return;
  Finish(routine.Slot());
}

void Scheduler::StopAll(const Component& owner) {
  const auto it = routines_by_owner_.find(&owner);
  if (it == routines_by_owner_.end()) return;
  // A copy, because Finish removes slots from the owner's list while this loop runs.
  const std::vector<std::uint32_t> slots = it->second;
  for (std::uint32_t slot : slots) Finish(slot);
}

void Scheduler::Push(std::int64_t due, std::uint32_t slot, std::uint32_t generation, EntryKind kind) {
  timed_.push({due, next_order_++, slot, generation, kind});
}

void Scheduler::WaitTicks(std::uint32_t slot, std::int64_t ticks) {
  // A wait of more than nothing never ends in the phase it starts in.
  Push(clock_.ScaledTicks() + std::max<std::int64_t>(ticks, 1), slot, routines_[slot].generation, EntryKind::Routine);
}

void Scheduler::WaitNextFrame(std::uint32_t slot) {
  // Records the current frame: a wait begun in frame 10 is resumed by RunDue once the count
  // reaches 11.
  next_frame_.push_back({clock_.FrameCount(), slot, routines_[slot].generation});
}

void Scheduler::WaitForRoutine(std::uint32_t slot, const RoutineHandle& other) {
  // `other` must still be running, since it is its Finish that passes the waiters on. The waiter's
  // generation lets DrainReady skip it if it was stopped meanwhile.
  routines_[other.Slot()].waiters.emplace_back(slot, routines_[slot].generation);
}

// Only queues the routine; it resumes at the next DrainReady, where a stale generation is ignored.
void Scheduler::Wake(std::uint32_t slot, std::uint32_t generation) { ready_.emplace_back(slot, generation); }

void Scheduler::Invoke(Component& owner, std::string_view method, float delay, float period) {
  const MethodInfo* info = owner.Type().FindMethod(method);
  if (info == nullptr || info->arg != ArgKind::None) {
    Log::Warning("Cannot call \"" + std::string(method) + "\" of " + owner.Type().name +
                 " on \"" + owner.Owner().Name() + "\": no such method without arguments");
    return;
  }
  std::uint32_t slot;
  if (!free_calls_.empty()) {
    slot = free_calls_.back();
    free_calls_.pop_back();
  } else {
    calls_.emplace_back();
    slot = static_cast<std::uint32_t>(calls_.size() - 1);
  }
  Call& call = calls_[slot];
  call.owner = owner.GetHandle();
  call.owner_key = &owner;
  call.method = info;
  call.in_use = true;
  // A period of 0 marks a one-time call, so a positive period too short for a tick is raised to 1.
  call.period = period > 0 ? std::max<std::int64_t>(FrameClock::ToTicks(period), 1) : 0;
  calls_by_owner_[&owner].push_back(slot);
  // A delay of 0 or less is due at the current tick. The call never runs from here, but if RunDue
  // is in progress, the same pass still reaches it.
  Push(clock_.ScaledTicks() + FrameClock::ToTicks(delay), slot, call.generation, EntryKind::Call);
}

// The entry in the timed queue stays behind; RunDue discards it when it comes due, as the
// generation has moved on.
void Scheduler::ReleaseCall(std::uint32_t slot) {
  Call& call = calls_[slot];
  if (!call.in_use) return;
  call.in_use = false;
  if (++call.generation == 0) call.generation = 1;
  EraseValue(calls_by_owner_, call.owner_key, slot);
  free_calls_.push_back(slot);
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view method) {
  const auto it = calls_by_owner_.find(&owner);
  if (it == calls_by_owner_.end()) return;
  const std::vector<std::uint32_t> slots = it->second;
  for (std::uint32_t slot : slots) {
    // An empty method name matches every call of the owner.
    if (method.empty() || calls_[slot].method->name == method) ReleaseCall(slot);
  }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
  const auto it = calls_by_owner_.find(&owner);
  if (it == calls_by_owner_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](std::uint32_t slot) { return method.empty() || calls_[slot].method->name == method; });
}

// Stopping and cancelling need the owner's lists, so these are erased last. A routine that is
// running now finishes later, using the owner's address only as a lookup key.
void Scheduler::Forget(const Component& owner) {
  StopAll(owner);
  CancelInvoke(owner, {});
  routines_by_owner_.erase(&owner);
  calls_by_owner_.erase(&owner);
}

void Scheduler::RunCall(const Entry& entry) {
  Call& call = calls_[entry.slot];
  auto* owner = static_cast<Component*>(HandleTable::Resolve(call.owner));
  if (owner == nullptr) {
    ReleaseCall(entry.slot);
    return;
  }
  const MethodInfo* method = call.method;
  // A one-time call is released before it runs, so from inside the method IsInvoking no longer
  // counts it and the slot can be reused.
  if (call.period == 0) ReleaseCall(entry.slot);
  // The method may schedule calls and so grow calls_, which is why `call` is not used after this.
  method->invoke(*owner, {});
  // The call may have cancelled itself or been cancelled; only a live one repeats.
  Call& after = calls_[entry.slot];
  if (after.in_use && after.generation == entry.generation && after.period > 0) {
    // Counts from the due time, not from now, so repeats do not drift and a long frame catches up.
    // With period 360,000, first due at 1,000,000 and now at 1,800,000, it runs for 1,000,000,
    // 1,360,000 and 1,720,000, then waits for 2,080,000.
    Push(entry.due + after.period, entry.slot, entry.generation, EntryKind::Call);
  }
}

void Scheduler::DrainReady() {
  while (!ready_.empty()) {
    // Resumed routines may add to ready_, so a swapped-out list is walked; the outer loop repeats
    // until no new entries appear.
    std::swap(ready_, ready_scratch_);
    for (const auto& [slot, generation] : ready_scratch_) {
      if (IsRunning(slot, generation)) Resume(slot);
    }
    ready_scratch_.clear();
  }
}

// Next-frame waits go first, then timed entries up to the current scaled time. Ready routines are
// drained after the first group and after each timed entry, so a waiter continues before the next
// timed entry runs.
void Scheduler::RunDue() {
  const int frame = clock_.FrameCount();
  // Swapped out so that a routine which waits for a frame again joins the new list, not the one
  // being walked.
  std::swap(next_frame_, next_frame_scratch_);
  for (const FrameWait& wait : next_frame_scratch_) {
    // The wait began in this same frame, for example in a routine started just before this pass,
    // so it is kept for a later one.
    if (wait.frame >= frame) {
      next_frame_.push_back(wait);
    } else if (IsRunning(wait.slot, wait.generation)) {
      Resume(wait.slot);
    }
  }
  next_frame_scratch_.clear();
  DrainReady();
  const std::int64_t now = clock_.ScaledTicks();
  while (!timed_.empty() && timed_.top().due <= now) {
    // Copied before the pop, since running it may push new entries onto the queue.
    const Entry entry = timed_.top();
    timed_.pop();
    if (entry.kind == EntryKind::Routine) {
      if (IsRunning(entry.slot, entry.generation)) Resume(entry.slot);
    } else if (calls_[entry.slot].in_use && calls_[entry.slot].generation == entry.generation) {
      RunCall(entry);
    }
    DrainReady();
  }
}

// --- Awaitables ------------------------------------------------------------------------

bool RoutineHandle::IsRunning() const { return scheduler_ != nullptr && scheduler_->IsRunning(slot_, generation_); }

void RoutineHandle::await_suspend(Routine::CoroutineHandle waiting) const {
  scheduler_->WaitForRoutine(waiting.promise().slot, *this);
}

bool Routine::Awaiter::await_suspend(CoroutineHandle waiting) {
  Scheduler& scheduler = *waiting.promise().scheduler;
  Component* owner = scheduler.OwnerOf(waiting.promise().slot);
  // Returning false lets the waiting routine go straight on; with its owner destroyed, the nested
  // routine is never started.
  if (owner == nullptr) return false;
  // The nested routine gets the same owner, so StopAll on that component ends both.
  started = scheduler.Start(*owner, std::move(routine));
  // A routine refused because its owner is inactive also takes this way out.
  if (!started.IsRunning()) return false;  // finished in its first stretch: go straight on
  scheduler.WaitForRoutine(waiting.promise().slot, started);
  return true;
}

void WaitForSeconds::await_suspend(Routine::CoroutineHandle waiting) const {
  Scheduler& scheduler = *waiting.promise().scheduler;
  const std::int64_t ticks = FrameClock::ToTicks(seconds);
  // The frame count advances even at a time scale of 0, while scaled ticks stand still, so a zero
  // wait can end during a pause and a timed one cannot.
  if (ticks == 0) {
    scheduler.WaitNextFrame(waiting.promise().slot);
  } else {
    scheduler.WaitTicks(waiting.promise().slot, ticks);
  }
}

void NextFrame::await_suspend(Routine::CoroutineHandle waiting) const {
  waiting.promise().scheduler->WaitNextFrame(waiting.promise().slot);
}

void Waitable::AddWaiter(Routine::CoroutineHandle waiting) {
  Scheduler* scheduler = waiting.promise().scheduler;
  const std::uint32_t slot = waiting.promise().slot;
  // The scheduler is kept as a plain pointer, so it must still exist when WakeWaiters runs.
  waiters_.push_back({scheduler, slot, scheduler->GenerationOf(slot)});
}

void Waitable::WakeWaiters() {
  // Each waiter is only queued, and the list is then cleared, so one AddWaiter gives one wake.
  for (const Waiter& waiter : waiters_) waiter.scheduler->Wake(waiter.slot, waiter.generation);
  waiters_.clear();
}

void StartRoutineFromMethod(Component& component, Routine routine) { component.StartRoutine(std::move(routine)); }

}  // namespace engine
