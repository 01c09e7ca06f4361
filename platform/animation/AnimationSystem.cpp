/*
 * Keeps the enabled animators of a world sorted by creation sequence and advances them once per
 * frame. Animators may join or leave from callbacks while the loop runs, so during a run the list
 * is never resized: leavers become null and joiners wait in joining_ until the loop ends.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <utility>

#include "platform/animation/Animator.h"

namespace engine {
namespace {

AnimationSystem::VisibilityTest& Visibility() {
  static AnimationSystem::VisibilityTest test;
  return test;
}

}  // namespace

void AnimationSystem::SetVisibilityTest(VisibilityTest test) { Visibility() = std::move(test); }

AnimationSystem::AnimationSystem(World& world) : world_(world) { world_.AddSystem(FramePhase::Animators, this); }

AnimationSystem::~AnimationSystem() {
  for (Animator* animator : animators_) {
    // Animators may outlive the system; without this their destructors would call Leave on a dead
    // one.
    if (animator != nullptr) animator->system_ = nullptr;
  }
  for (Animator* animator : joining_) animator->system_ = nullptr;
  world_.RemoveSystem(this);
}

void AnimationSystem::Join(Animator& animator) {
  animator.system_ = this;
  if (running_) {
    joining_.push_back(&animator);
  } else {
    Insert(animator);
  }
}

void AnimationSystem::Insert(Animator& animator) {
  // Reads every entry it compares, so the list must hold no null here.
  const auto at = std::upper_bound(animators_.begin(), animators_.end(), animator.Sequence(),
                                   [](std::uint64_t sequence, const Animator* each) { return sequence < each->Sequence(); });
  animators_.insert(at, &animator);
}

void AnimationSystem::Leave(Animator& animator) {
  animator.system_ = nullptr;
  // One that joined and left within the same run was never in the main list.
  if (std::erase(joining_, &animator) > 0) return;
  const auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (running_) {
    *it = nullptr;
  } else {
    animators_.erase(it);
  }
}

void AnimationSystem::RunPhase(FramePhase phase, World& world) {
  if (phase != FramePhase::Animators) return;
  const float delta = world.Clock().DeltaTime();
  const VisibilityTest& visible = Visibility();
  running_ = true;
  for (Animator* animator : animators_) {
    if (animator != nullptr) animator->Advance(delta, !visible || visible(*animator));
  }
  running_ = false;
  // Nulls must go before the waiting animators are inserted, as Insert would dereference them.
  std::erase(animators_, nullptr);
  for (Animator* animator : std::exchange(joining_, {})) Insert(*animator);
}

}  // namespace engine
