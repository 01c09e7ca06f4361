#pragma once
// Runs the animators of one world in frame phase 6, in creation order. It is a service
// of the world (World::Service), made when the first animator is enabled, so nothing
// has to set animation up; hosts only say which animators are on screen.

#include <functional>
#include <vector>

#include "platform/core/World.h"

namespace engine {

class Animator;

class AnimationSystem : public FrameSystem {
 public:
  // Whether an animator is on screen, for the culling modes. Without one (the headless
  // host) every animator is.
  using VisibilityTest = std::function<bool(const Animator&)>;
  static void SetVisibilityTest(VisibilityTest test);

  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void RunPhase(FramePhase phase, World& world) override;
  // The enabled animators, by creation order.
  std::size_t AnimatorCount() const { return animators_.size() + joining_.size(); }

 private:
  friend class Animator;
  void Join(Animator& animator);
  void Leave(Animator& animator);
  void Insert(Animator& animator);

  World& world_;
  std::vector<Animator*> animators_;  // null where one left during a run
  std::vector<Animator*> joining_;    // enabled during a run; they start with the next
  bool running_ = false;
};

}  // namespace engine
