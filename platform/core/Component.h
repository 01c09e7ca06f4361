#pragma once
// The base of every behaviour the engine creates from scenes. The engine calls the
// virtual callbacks at fixed moments of the frame (see docs/engine.md); a class pays
// for the per-frame ones only when it overrides them.

#include <cstdint>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/core/SlabAllocator.h"
#include "platform/core/TypeInfo.h"

namespace engine {

class GameObject;
class Collider;
struct PointerEvent;
class Transform;
class World;
class Routine;
class RoutineHandle;

// Slab memory: the components of one type made one after another lie side by side.
class Component : public SlabAllocated {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Callbacks. Overrides must be public: the engine checks at registration which
  // per-frame ones a class overrides.
  virtual void Awake() {}        // created: the object is live and the scene's references resolve
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}        // once, before the first update
  virtual void Update() {}
  virtual void FixedUpdate() {}  // each physics step
  virtual void LateUpdate() {}   // after every update, routine, tween and animator of the frame
  virtual void OnDestroy() {}

  // A trigger contact of this object began or ended, after a physics step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // The pointer pressed this object's collider or UI element, was held (every frame after
  // the press), let go (PointerEvent: platform/input/PointerEvent.h; routing: PointerRouter).
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  // The animator on this object: its root motion, then its IK pass for each layer with IK on.
  virtual void OnAnimatorMove() {}
  virtual void OnAnimatorIK(int /*layer*/) {}

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  const TypeInfo& Type() const { return *type_; }
  Handle GetHandle() const { return handle_; }
  std::uint64_t Sequence() const { return sequence_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Whether Start has run; callbacks of engine services wait for it.
  bool HasStarted() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // The same as a named message to the owner object.
  void SendMessage(std::string_view method, const MethodArg& arg = {}) const;

  // Timed routines; see Routine.h.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // Delayed and repeating calls of this component's methods, by name (scaled time).
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float period);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

 private:
  friend class World;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Handle handle_;
  std::uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_enabled_ = false;  // OnEnable delivered and OnDisable not yet
  bool start_queued_ = false;
  bool destroy_queued_ = false;
};

}  // namespace engine
