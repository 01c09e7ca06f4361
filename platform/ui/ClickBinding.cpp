/*
 * Turns a call stored by name into a live object or component and makes it. Problem and Invoke
 * share the same resolving step, so a check and a click give the same reasons for failure. Each
 * click resolves again and keeps no pointers afterwards, so a target that has gone is reported
 * instead of being called.
 */
#include "platform/ui/ClickBinding.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace engine {
namespace {

// Used only to word the messages; whether an argument fits is decided by ConvertArg or, for the
// object switch, by a direct comparison.
ArgKind KindOf(BindingArgument argument) {
  switch (argument) {
    case BindingArgument::None: return ArgKind::None;
    case BindingArgument::Int: return ArgKind::Int;
    case BindingArgument::Float: return ArgKind::Float;
    case BindingArgument::Bool: return ArgKind::Bool;
    case BindingArgument::Text: return ArgKind::String;
  }
  return ArgKind::None;
}

constexpr const char* kObjectBinding = "GameObject";
constexpr const char* kSetActive = "SetActive";

// The result of a successful resolve: either `object` alone, or `component`, `method` and `arg`
// together. Nothing is written when resolving fails.
struct Resolved {
  GameObject* object = nullptr;  // set for the object switch
  Component* component = nullptr;
  const MethodInfo* method = nullptr;
  MethodArg arg;
};

std::string ResolveObjectSwitch(const ClickBinding& binding, Resolved* out) {
  if (binding.method != kSetActive) return std::string(kObjectBinding) + " has no method \"" + binding.method + "\"";
  // No conversion is tried here, unlike for component methods, so an Int argument of 1 is refused.
  if (binding.argument != BindingArgument::Bool) {
    return std::string(kObjectBinding) + "." + kSetActive + " takes bool, not " + ArgKindName(KindOf(binding.argument));
  }
  GameObject* target = binding.target.Get();
  if (target == nullptr) return "the target refers to nothing";
  if (out != nullptr) out->object = target;
  return {};
}

// The checks that need no live target, then the ones that do.
std::string Resolve(const ClickBinding& binding, Resolved* out) {
  if (binding.component == kObjectBinding) return ResolveObjectSwitch(binding, out);
  const TypeInfo* type = TypeRegistry::Find(binding.component);
  // A name may be registered for something other than a component, and that is refused just like
  // an unknown name.
  if (type == nullptr || type->kind != ValueKind::Component) return "no component type \"" + binding.component + "\"";
  const MethodInfo* method = type->FindMethod(binding.method);
  if (method == nullptr) return binding.component + " has no method \"" + binding.method + "\"";
  // The value is converted here, so it reaches the method already in its parameter's kind: an Int
  // of 3 becomes 3.0 for a float parameter.
  const std::optional<MethodArg> arg = ConvertArg(binding.Argument(), method->arg);
  if (!arg) {
    return binding.component + "." + binding.method + " takes " + ArgKindName(method->arg) + ", not " +
           ArgKindName(KindOf(binding.argument));
  }
  GameObject* target = binding.target.Get();
  if (target == nullptr) return "the target refers to nothing";
  Component* component = target->GetComponent(*type);
  if (component == nullptr) return "\"" + target->Path() + "\" has no " + binding.component;
  // The null object is what sends Invoke on to the method call.
  if (out != nullptr) *out = {nullptr, component, method, *arg};
  return {};
}

}  // namespace

EnumDescription DescribeEnum(BindingArgument) {
  // These numbers repeat the enumerators' implicit values, so reordering the enum means changing
  // them too.
  return {"BindingArgument", {{"None", 0}, {"Int", 1}, {"Float", 2}, {"Bool", 3}, {"Text", 4}}};
}

void ClickBinding::Describe(ClassBuilder<ClickBinding>& c) {
  c.Field("target", &ClickBinding::target).Required();
  c.Field("component", &ClickBinding::component).Doc("type name of the component on the target");
  c.Field("method", &ClickBinding::method);
  c.Field("argument", &ClickBinding::argument).Doc("which value field is passed, or None");
  c.Field("intValue", &ClickBinding::intValue);
  c.Field("floatValue", &ClickBinding::floatValue);
  c.Field("boolValue", &ClickBinding::boolValue);
  c.Field("textValue", &ClickBinding::textValue);
}

MethodArg ClickBinding::Argument() const {
  switch (argument) {
    case BindingArgument::None: return {};
    case BindingArgument::Int: return intValue;
    case BindingArgument::Float: return floatValue;
    case BindingArgument::Bool: return boolValue;
    case BindingArgument::Text: return textValue;
  }
  return {};
}

std::string ClickBinding::Problem() const { return Resolve(*this, nullptr); }

void ClickBinding::Invoke() const {
  Resolved resolved;
  if (const std::string problem = Resolve(*this, &resolved); !problem.empty()) {
    Log::Warning("A button's click was not delivered: " + problem);
    return;
  }
  if (resolved.object != nullptr) {
    // On this path `arg` was never filled in; `boolValue` can be read directly because only a Bool
    // argument gets this far.
    resolved.object->SetActive(boolValue);
    return;
  }
  resolved.method->invoke(*resolved.component, resolved.arg);
}

}  // namespace engine
