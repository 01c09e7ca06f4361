#pragma once
// A reference to an object or a component that reads as empty once its target is
// destroyed. Scene fields hold these; the scene loader fills them from object paths.

#include <type_traits>

#include "platform/core/Handle.h"

namespace engine {

class GameObject;
class Component;

// The untyped part, which field code walks without knowing T.
class RefBase {
 public:
  Handle GetHandle() const { return handle_; }
  void SetHandle(Handle handle) { handle_ = handle; }
  bool IsNull() const { return HandleTable::Resolve(handle_) == nullptr; }
  friend bool operator==(const RefBase&, const RefBase&) = default;

 protected:
  Handle handle_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target != nullptr) handle_ = target->GetHandle();
  }

  // A component may hold a Ref to its own class, so T is only complete here.
  T* Get() const {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "Ref points at a GameObject or a component");
    void* thing = HandleTable::Resolve(handle_);
    if constexpr (std::is_same_v<T, GameObject>) {
      return static_cast<GameObject*>(thing);
    } else {
      return static_cast<T*>(static_cast<Component*>(thing));
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace engine
