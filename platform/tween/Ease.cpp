/*
 * Converts easing curves and loop modes to and from their names, and describes both enums as lists
 * of names and numbers. One table for each enum, indexed by the enum's value, serves both
 * directions and the description.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <string>

namespace engine {
namespace {

// The order must match EaseType. A swapped pair would still compile, but both names would then
// stand for the wrong curve.
constexpr std::array<std::string_view, kEaseTypeCount> kEaseNames = {
    "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",   "easeOutCubic",    "easeInOutCubic",
    "easeInQuart",   "easeOutQuart",   "easeInOutQuart",   "easeInQuint",   "easeOutQuint",    "easeInOutQuint",
    "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInExpo",    "easeOutExpo",     "easeInOutExpo",
    "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "linear",        "spring",          "easeInBounce",
    "easeOutBounce", "easeInOutBounce", "easeInBack",      "easeOutBack",   "easeInOutBack",   "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};
constexpr std::array<std::string_view, 3> kLoopNames = {"none", "loop", "pingPong"};

}  // namespace

// There is no range check: a value of 33 or more would read past the table.
std::string_view EaseName(EaseType type) { return kEaseNames[static_cast<std::size_t>(type)]; }

// The match is exact and case-sensitive, and an unknown name gives nullopt.
std::optional<EaseType> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
    if (kEaseNames[i] == name) return static_cast<EaseType>(i);
  }
  return std::nullopt;
}

std::string_view LoopName(LoopType type) { return kLoopNames[static_cast<std::size_t>(type)]; }

std::optional<LoopType> LoopFromName(std::string_view name) {
  for (std::size_t i = 0; i < kLoopNames.size(); ++i) {
    if (kLoopNames[i] == name) return static_cast<LoopType>(i);
  }
  return std::nullopt;
}

// The parameter only picks the overload; its value is not read.
EnumDescription DescribeEnum(EaseType) {
  EnumDescription description{"EaseType", {}};
  for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
    // The table index is the enum's number, so "linear" is listed with 21.
    description.values.emplace_back(std::string(kEaseNames[i]), static_cast<int>(i));
  }
  return description;
}

EnumDescription DescribeEnum(LoopType) {
  EnumDescription description{"LoopType", {}};
  for (std::size_t i = 0; i < kLoopNames.size(); ++i) {
    description.values.emplace_back(std::string(kLoopNames[i]), static_cast<int>(i));
  }
  return description;
}

}  // namespace engine
