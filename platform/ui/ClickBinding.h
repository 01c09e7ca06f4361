#pragma once
// One call a button makes when clicked, stored in the scene: a method of a component on
// a target object, by name, through the component's method table, with an optional
// argument. The argument's kind picks which of the value fields is passed; it converts
// to the method's parameter as calls by name do (an int widens to a float parameter,
// an integral float narrows to an int one). The component "GameObject" with the method
// "SetActive" and a bool switches the target object itself on or off, so a button can
// show and hide panels.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/TypeOf.h"

namespace engine {

enum class BindingArgument { None, Int, Float, Bool, Text };

EnumDescription DescribeEnum(BindingArgument);

struct ClickBinding {
  static constexpr const char* kTypeName = "ClickBinding";
  static void Describe(ClassBuilder<ClickBinding>& c);

  Ref<GameObject> target;
  std::string component;  // the type name of the component on `target`, or "GameObject"
  std::string method;
  BindingArgument argument = BindingArgument::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string textValue;

  MethodArg Argument() const;
  // Empty when the call can be made; otherwise what stops it. Checked against the
  // component's declared methods, so scenes can be checked before they run.
  std::string Problem() const;
  // A binding that cannot be made is logged as a warning and skipped.
  void Invoke() const;
};

}  // namespace engine
