#pragma once
// The one place a record or component class declares its fields and its methods
// callable by name. Defaults are the class's own member initialisers, read off a
// default-constructed instance.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/TypeInfo.h"

namespace engine {

class Component;
class Routine;
struct PointerEvent;
void StartRoutineFromMethod(Component& component, Routine routine);

namespace detail {
template <class... A>
struct FirstArg {
  using Type = void;
};
template <class A>
struct FirstArg<A> {
  using Type = std::remove_cvref_t<A>;
};
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  template <class V>
  class FieldOptions {
   public:
    FieldOptions(TypeInfo& info, std::size_t index) : info_(info), index_(index) {}
    // An empty value is a level-design error that validation reports.
    FieldOptions& Required() {
      info_.fields[index_].required = true;
      return *this;
    }
    // State the component keeps while the game runs (the inputs of a step, timers, the
    // current state): scripts inspect and set it, scene and prefab files may not, and
    // World::Instantiate leaves it at the default in the copy.
    FieldOptions& RunTime() {
      info_.fields[index_].runTime = true;
      return *this;
    }
    FieldOptions& Doc(std::string text) {
      info_.fields[index_].doc = std::move(text);
      return *this;
    }
    // A rule the value must keep: `rule` gives the reason a value breaks it, or "".
    // Rules add up; the first broken one is reported.
    FieldOptions& Check(std::function<std::string(const V&)> rule) {
      auto& check = info_.fields[index_].check;
      check = [earlier = std::move(check), rule = std::move(rule)](const void* value) {
        std::string reason = earlier ? earlier(value) : std::string();
        return reason.empty() ? rule(*static_cast<const V*>(value)) : reason;
      };
      return *this;
    }
    // A text naming a file relative to the asset folder (empty: none). Building refuses a
    // path that leaves the folder; validation reports a file that is not there.
    FieldOptions& AssetFile()
      requires std::is_same_v<V, std::string>
    {
      info_.fields[index_].assetFile = true;
      return Check([](const std::string& v) { return IsInsideFolder(v) ? "" : "must be a path inside the asset folder"; });
    }
    // Every component of a number or vector above 0, or at least 0.
    FieldOptions& Positive() {
      return Check([](const V& v) { return AllOf(v, [](float x) { return x > 0; }) ? "" : "must be greater than 0"; });
    }
    FieldOptions& NonNegative() {
      return Check([](const V& v) { return AllOf(v, [](float x) { return x >= 0; }) ? "" : "must be 0 or more"; });
    }
    // Every component of a number or vector from -limit to limit: beyond what the
    // simulation can hold.
    FieldOptions& Within(float limit) {
      return Check([limit](const V& v) {
        return AllOf(v, [limit](float x) { return std::fabs(x) <= limit; })
                   ? ""
                   : "must lie between -" + ShortLimit(limit) + " and " + ShortLimit(limit);
      });
    }

   private:
    static std::string ShortLimit(float limit) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", static_cast<double>(limit));
      return text;
    }
    static bool IsInsideFolder(const std::string& path) {
      if (path.empty()) return true;
      if (path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos) return false;
      std::size_t start = 0;
      while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
      }
      return true;
    }
    template <class Test>
    static bool AllOf(const V& v, Test test) {
      if constexpr (std::is_arithmetic_v<V>) {
        return test(static_cast<float>(v));
      } else if constexpr (requires { v.z; }) {
        return test(v.x) && test(v.y) && test(v.z);
      } else {
        return test(v.x) && test(v.y);
      }
    }

    TypeInfo& info_;
    std::size_t index_;
  };

  ClassBuilder(TypeInfo& info, const T& prototype) : info_(info), prototype_(prototype) {}

  template <class C, class V>
    requires std::is_base_of_v<C, T>
  FieldOptions<V> Field(std::string name, V C::*member) {
    const C& base = prototype_;
    const auto offset = reinterpret_cast<const char*>(&(base.*member)) - reinterpret_cast<const char*>(&prototype_);
    info_.fields.push_back({std::move(name), TypeOf<V>(), offset, false, {}, {}, false, false});
    return {info_, info_.fields.size() - 1};
  }

  // A rule over the whole component, which its fields alone cannot tell.
  void Rule(std::function<std::string(const T&)> rule)
    requires std::is_base_of_v<Component, T>
  {
    info_.rule = [rule = std::move(rule)](const Component& component) {
      return rule(static_cast<const T&>(component));
    };
  }

  // A component class that must sit on the same object; adding this class adds it
  // when the object has none.
  template <class R>
    requires std::is_base_of_v<Component, T> && std::is_base_of_v<Component, R>
  void Requires() {
    info_.requiredComponents.push_back(TypeOf<R>());
  }

  // A method with no argument or one int, float, bool or text argument. A method that
  // returns a routine starts it on the component when called by name; records have no
  // routines.
  template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> && (sizeof...(A) <= 1)
  void Method(std::string name, R (C::*method)(A...)) {
    MethodInfo info{std::move(name), ArgKindOf<A...>(), {}, {}};
    if constexpr (std::is_base_of_v<Component, T>) {
      info.invoke = [method](Component& component, const MethodArg& arg) {
        T& self = static_cast<T&>(component);
        if constexpr (std::is_same_v<R, Routine>) {
          StartRoutineFromMethod(component, Call(self, method, arg));
        } else {
          Call(self, method, arg);
        }
      };
    } else {
      static_assert(!std::is_same_v<R, Routine>, "a record's method cannot be a routine");
      info.invokeRecord = [method](void* record, const MethodArg& arg) { Call(*static_cast<T*>(record), method, arg); };
    }
    info_.methods.push_back(std::move(info));
  }

 private:
  template <class... A>
  static constexpr ArgKind ArgKindOf() {
    if constexpr (sizeof...(A) == 0) {
      return ArgKind::None;
    } else {
      using P = typename detail::FirstArg<A...>::Type;
      if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
      else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
      else if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
      else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
      else static_assert(std::is_same_v<P, int>, "a method callable by name takes int, float, bool or text");
    }
  }

  // The argument has already been converted to the method's kind by the caller.
  template <class C, class R, class... A>
  static R Call(T& self, R (C::*method)(A...), const MethodArg& arg) {
    if constexpr (sizeof...(A) == 0) {
      return (self.*method)();
    } else {
      using P = typename detail::FirstArg<A...>::Type;
      return (self.*method)(std::get<P>(arg));
    }
  }

  TypeInfo& info_;
  const T& prototype_;
};

namespace detail {

template <class T>
void BuildClass(TypeInfo& info) {
  info.name = T::kTypeName;
  auto prototype = std::make_shared<T>();
  if constexpr (std::is_base_of_v<Component, T>) {
    info.kind = ValueKind::Component;
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.prototype = prototype.get();
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) info.callbacks |= kCallbackUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
      info.callbacks |= kCallbackFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
      info.callbacks |= kCallbackLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), void (Component::*)(const PointerEvent&)> ||
                  !std::is_same_v<decltype(&T::OnPointerDrag), void (Component::*)(const PointerEvent&)> ||
                  !std::is_same_v<decltype(&T::OnPointerUp), void (Component::*)(const PointerEvent&)>)
      info.callbacks |= kCallbackPointer;
  } else {
    info.kind = ValueKind::Record;
  }
  ClassBuilder<T> builder(info, *prototype);
  T::Describe(builder);
  info.defaults = std::move(prototype);
  TypeRegistry::Add(&info);
}

}  // namespace detail
}  // namespace engine
