#include "platform/sdl_gl/SdlInput.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace engine::desktop {
namespace {

// What the physics steps saw of the space bar.
class StepWatcher : public Component {
 public:
  static constexpr const char* kTypeName = "SdlInputStepWatcher";
  static void Describe(ClassBuilder<StepWatcher>& /*c*/) {}
  void FixedUpdate() override { presses += Input::GetKeyDown("space") ? 1 : 0; }
  int presses = 0;
};

class SdlInputTest : public testing::Test {
 protected:
  SdlInputTest() {
    Input::Reset();
    world.AddSystem(FramePhase::Input, &system);
    watcher = world.CreateObject("Watcher")->AddComponent<StepWatcher>();
  }
  ~SdlInputTest() override {
    world.RemoveSystem(&system);
    Input::Reset();
  }

  static SDL_Event Key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    return event;
  }

  World world;
  SdlInput input;
  InputSystem system{&input};
  StepWatcher* watcher = nullptr;
};

// At 120 frames a second only one frame in two or three runs a step; a tap between two
// steps must still reach one.
TEST_F(SdlInputTest, AKeyTappedInAFrameWithoutAStepReachesTheNextStep) {
  const std::int64_t frame = FrameClock::ToTicks(1.0 / 120);
  world.Step(frame);  // the watcher starts
  world.BeginFrame(frame);
  ASSERT_FALSE(world.Clock().FixedStepDue());
  input.Queue(Key(SDL_KEYDOWN, SDLK_SPACE));
  input.Queue(Key(SDL_KEYUP, SDLK_SPACE));
  world.RunFrame();
  EXPECT_EQ(watcher->presses, 0);
  for (int i = 0; i < 3; ++i) world.Step(frame);
  EXPECT_EQ(watcher->presses, 1);
}

TEST_F(SdlInputTest, OneWheelNotchIsATenthOnTheScrollAxis) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1;
  input.Queue(wheel);
  world.Step(FrameClock::ToTicks(1.0 / 60));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
}

}  // namespace
}  // namespace engine::desktop
