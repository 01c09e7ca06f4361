#pragma once
// Timed routines: C++20 coroutines that belong to a component. Starting one runs its
// first stretch at once, inside the starting call; it then waits for
//   co_await WaitForSeconds{2};      // scaled time; stands still at time scale 0
//   co_await NextFrame{};            // resumes in the next frame, whatever the time scale
//   co_await other;                  // a RoutineHandle: until that routine has ended
//   co_await SubRoutine();           // a Routine: runs it on the same component, waits for it
//   co_await load;                   // anything Waitable, such as an asynchronous scene load
// Due routines resume after the frame's updates. A routine stops for good when its
// component's object is deactivated or destroyed; locals are destroyed then.
//
// Write routines as member functions taking their arguments by value.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/routines/RoutineFrames.h"

namespace engine {

class Scheduler;
class Component;

class Routine {
 public:
  struct promise_type;
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;

    static void* operator new(std::size_t size) { return routine_frames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { routine_frames::Release(frame, size); }

    Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // The scheduler destroys the frame once it sees the routine done.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  CoroutineHandle Release() {
    CoroutineHandle handle = handle_;
    handle_ = {};
    return handle;
  }

  // Awaiting a routine value runs it on the awaiting routine's component.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle handle_;
};

// Names a started routine; stays safe to hold after the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(Scheduler* scheduler, std::uint32_t slot, std::uint32_t generation)
      : scheduler_(scheduler), slot_(slot), generation_(generation) {}
  bool IsRunning() const;
  Scheduler* GetScheduler() const { return scheduler_; }
  std::uint32_t Slot() const { return slot_; }
  std::uint32_t Generation() const { return generation_; }
  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::CoroutineHandle waiting) const;
  void await_resume() const {}

 private:
  Scheduler* scheduler_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

struct Routine::Awaiter {
  Routine routine;
  RoutineHandle started;
  bool await_ready() const { return false; }
  bool await_suspend(CoroutineHandle waiting);
  void await_resume() const {}
};

inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), {}}; }

struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const { return false; }
  void await_suspend(Routine::CoroutineHandle waiting) const;
  void await_resume() const {}
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::CoroutineHandle waiting) const;
  void await_resume() const {}
};

// Something a routine can wait for that says when it is done (an asynchronous load).
class Waitable {
 public:
  Waitable() = default;
  // Awaited through a pointer and never copied: GCC 12 copies an awaited lvalue that a
  // call returned (co_await *load), and nobody would ever wake the copy.
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;
  virtual ~Waitable() = default;
  virtual bool IsDone() const = 0;

  struct Awaiter {
    Waitable* waitable;
    bool await_ready() const { return waitable->IsDone(); }
    void await_suspend(Routine::CoroutineHandle waiting) const { waitable->AddWaiter(waiting); }
    void await_resume() const {}
  };
  Awaiter operator co_await() { return {this}; }

 protected:
  // Wakes every routine waiting; they resume in the next routine phase.
  void WakeWaiters();

 private:
  void AddWaiter(Routine::CoroutineHandle waiting);
  struct Waiter {
    Scheduler* scheduler;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  std::vector<Waiter> waiters_;
};

}  // namespace engine
