// Double-tap evades: the second press of the same key inside the window raises that
// direction's evade, then the cooldown holds every detection; anything else raises
// nothing, and a detection once started runs on whatever the character does meanwhile.

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

constexpr const char* kEvades[] = {"Evade_F", "Evade_B", "Evade_L", "Evade_R"};

class HeroEvades : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    Steps(30);
  }

  // Taps each key at its time, in seconds after the first; then steps on for `after`
  // seconds. Returns every evade parameter seen raised after any step.
  std::vector<std::string> Play(const std::vector<std::pair<const char*, float>>& taps, float after) {
    std::vector<std::string> raised;
    int step = 0;
    const auto step_to = [&](int target) {
      for (; step < target; ++step) {
        Steps();
        for (const char* evade : kEvades) {
          if (animator->GetBool(evade) && std::find(raised.begin(), raised.end(), evade) == raised.end()) {
            raised.emplace_back(evade);
          }
        }
      }
    };
    for (const auto& [key, at] : taps) {
      step_to(StepAt(at));
      Tap({key});
    }
    step_to(step + StepAt(after));
    return raised;
  }

  static int StepAt(float seconds) { return static_cast<int>(seconds / 0.02f + 0.5f); }
};

struct TapCase {
  const char* name;
  std::vector<std::pair<const char*, float>> taps;
  std::vector<std::string> raised;
};
void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

class DoubleTaps : public HeroEvades, public testing::WithParamInterface<TapCase> {};

TEST_P(DoubleTaps, OnlyTheSameKeyInsideTheWindowEvades) {
  const TapCase& c = GetParam();
  EXPECT_EQ(Play(c.taps, 1.5f), c.raised);
  EXPECT_FALSE(hero->isDoubleTap);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, DoubleTaps,
    testing::Values(TapCase{"Forward", {{"w", 0}, {"w", 0.2f}}, {"Evade_F"}},
                    TapCase{"Back", {{"s", 0}, {"s", 0.2f}}, {"Evade_B"}},
                    TapCase{"Left", {{"a", 0}, {"a", 0.2f}}, {"Evade_L"}},
                    TapCase{"Right", {{"d", 0}, {"d", 0.2f}}, {"Evade_R"}},
                    TapCase{"Once", {{"w", 0}}, {}},
                    // The forward routine waits only for W; S is not looked at meanwhile.
                    TapCase{"ThenAnotherKey", {{"w", 0}, {"s", 0.2f}}, {}},
                    TapCase{"AnotherDoubleTapInTheWindow", {{"w", 0}, {"s", 0.1f}, {"s", 0.3f}}, {}},
                    // Inside the first 0.1 s the second press is taken for the first.
                    TapCase{"TooQuick", {{"w", 0}, {"w", 0.06f}}, {}},
                    TapCase{"TooLate", {{"w", 0}, {"w", 0.5f}}, {}}),
    [](const testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

TEST_F(HeroEvades, ASinglePressHoldsDetectionForTheWindowOnly) {
  Play({{"w", 0}}, 0.02f);
  EXPECT_TRUE(hero->isDoubleTap);
  EXPECT_TRUE(hero->is2Fwd);
  const int steps = StepsUntil([&] { return !hero->isDoubleTap; });
  EXPECT_NEAR(0.02f * static_cast<float>(steps + 1), 0.42f, 0.03f);
  EXPECT_FALSE(hero->is2Fwd);
}

TEST_F(HeroEvades, AnEvadeHoldsEveryDetectionForTheCooldown) {
  ASSERT_EQ(Play({{"w", 0}, {"w", 0.2f}}, 0), std::vector<std::string>{});
  ASSERT_GT(StepsUntil([&] { return animator->GetBool("Evade_F"); }, 20), 0);
  // Another double tap 0.3 s into the cooldown is not seen.
  EXPECT_EQ(Play({{"d", 0.3f}, {"d", 0.5f}}, 0.1f), std::vector<std::string>{"Evade_F"});
  EXPECT_TRUE(hero->isDoubleTap);
  EXPECT_FALSE(hero->is2Right);
  const int steps = StepsUntil([&] { return !hero->isDoubleTap; });
  EXPECT_NEAR(0.02f * static_cast<float>(steps) + 0.5f + 0.1f, 1.0f, 0.03f);
  EXPECT_EQ(Play({{"d", 0}, {"d", 0.2f}}, 0.3f), std::vector<std::string>{"Evade_R"});
}

TEST_F(HeroEvades, NothingIsDetectedWithEvadesOffOrOutsideTheGroundModes) {
  hero->canEvade = false;
  EXPECT_EQ(Play({{"w", 0}, {"w", 0.2f}}, 0.5f), std::vector<std::string>{});
  EXPECT_FALSE(hero->is2Fwd);

  hero->canEvade = true;
  std::vector<std::string> problems;
  hero->animCtrl.fly = engine::AnimatorControllerRef::Load("fly", problems);
  Tap({"z"});
  Steps(2);
  ASSERT_EQ(hero->baseState, BaseState::Fly);
  Steps(60);  // the take-off's own detection is over
  EXPECT_EQ(Play({{"w", 0}, {"w", 0.2f}}, 0.5f), std::vector<std::string>{});
  EXPECT_FALSE(hero->is2Fwd);
}

// Detection started on foot, the second press after taking off: the evade still goes to
// the animator, now playing the flying controller.
TEST_F(HeroEvades, ADetectionRunsOnThroughAChangeOfMode) {
  std::vector<std::string> problems;
  hero->animCtrl.fly = engine::AnimatorControllerRef::Load("fly", problems);
  ASSERT_TRUE(problems.empty());
  Play({{"w", 0}, {"z", 0.04f}}, 0.06f);
  ASSERT_EQ(hero->baseState, BaseState::Fly);
  ASSERT_TRUE(animator->Controller() == hero->animCtrl.fly);
  EXPECT_EQ(Play({{"w", 0.1f}}, 0.1f), std::vector<std::string>{"Evade_F"});
}

TEST_F(HeroEvades, ADoubleTapWithAWeaponDrawnEvadesToo) {
  hero->weapons.sword_Holster = world.CreateObject("SwordHolster", hero->Owner().FindDescendant("spine"));
  hero->weapons.sword_Hand = world.CreateObject("SwordHand", hero->Owner().FindDescendant("rightHand"));
  hero->StartRoutine(hero->NextWeapon());
  Steps(20);
  Tap({"c"});
  Steps(10);
  ASSERT_EQ(hero->baseState, BaseState::Combat);
  EXPECT_EQ(Play({{"a", 0}, {"a", 0.2f}}, 0.3f), std::vector<std::string>{"Evade_L"});
}

}  // namespace
}  // namespace game::hero_test
