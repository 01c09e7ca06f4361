/*
 * Turns JSON text into a controller, puts it on a new character with a human skeleton, and steps
 * the world so that it plays. Controller expects a parse without problems, while Problems expects
 * the parse to yield null and hands back the messages for the test to compare. Time passes in
 * whole frames of one sixtieth of a second.
 */
#pragma once
// Controllers written inline and humanoid characters to play them on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/HumanSkeleton.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine::animation_test {

constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;
constexpr float kFrameSeconds = 1.0f / 60;

inline AnimatorControllerRef Controller(std::string_view json, std::string name = "test") {
  std::vector<std::string> problems;
  auto controller = AnimatorController::Parse(nlohmann::json::parse(json), "controllers/" + name + ".json", problems);
  // An EXPECT lets the function go on and return its value; an ASSERT works only in functions
  // returning void.
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  return {std::move(name), controller};
}

// The problems of a controller that should not load.
inline std::vector<std::string> Problems(std::string_view json) {
  std::vector<std::string> problems;
  EXPECT_EQ(AnimatorController::Parse(nlohmann::json::parse(json), "controllers/bad.json", problems), nullptr);
  return problems;
}

inline Animator& MakeCharacter(World& world, const AnimatorControllerRef& controller, const std::string& name = "Mom") {
  GameObject* character = world.CreateObject(name);
  BuildHumanSkeleton(*character);
  auto* animator = character->AddComponent<Animator>();
  animator->SetController(controller);
  return *animator;
}

inline void RunFor(World& world, float seconds) {
  // Rounds to the nearest frame, so 1.25 s is 75 steps and 0.05 s is 3. Plain truncation could
  // lose a frame when the float product lands just below a whole number.
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

inline float Degrees(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

}  // namespace engine::animation_test
