// The HUD shows each mode control only while the hero is in one of its modes.

#include "game/hero/HeroModeControls.h"
#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

TEST_F(HeroFixture, ModeControlsShowOnlyInTheirModesFromTheFrameTheModeBegins) {
  GameObject* fly = world.CreateObject("FlyButton");
  GameObject* dive = world.CreateObject("DiveButton");
  GameObject* lost = world.CreateObject("Lost");
  auto* controls = world.CreateObject("HUD")->AddComponent<HeroModeControls>();
  controls->hero = hero;
  controls->controls = {{fly, {BaseState::Base, BaseState::Fly}},
                        {dive, {BaseState::Swim, BaseState::Fly}},
                        {lost, {}}};
  // The list entry made for this object stays behind after it is destroyed, so the steps below
  // must pass over it and still switch the two live buttons.
  world.Destroy(lost);
  Steps();
  EXPECT_TRUE(fly->ActiveSelf());
  EXPECT_FALSE(dive->ActiveSelf());

  struct Case {
    BaseState state;
    bool fly, dive;
  };
  // The mode is set directly and a single step follows, so a button that lagged one frame behind
  // would fail. Combat is in neither button's list, which is why both are hidden there.
  for (const Case& c : {Case{BaseState::Swim, false, true}, Case{BaseState::Combat, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    hero->baseState = c.state;
    Steps();
    EXPECT_EQ(fly->ActiveSelf(), c.fly);
    EXPECT_EQ(dive->ActiveSelf(), c.dive);
  }
}

}  // namespace
}  // namespace game::hero_test
