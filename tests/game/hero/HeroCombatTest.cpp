// Weapons drawn and put away: each weapon's models swap after its own delays, a swap
// holds drawing and stowing for two seconds more, leaving the ground modes puts the
// weapon away, and the character jumps and lands with a weapon drawn.

#include <ostream>

#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

constexpr float kStep = 0.02f;

class HeroWeapons : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    hero->weapons.sword_Hand = Model("SwordHand");
    hero->weapons.sword_Holster = Model("SwordHolster");
    hero->weapons.bow_Hand = Model("BowHand");
    hero->weapons.bow_Holster = Model("BowHolster");
    hero->weapons.rifle_Hand = Model("RifleHand");
    hero->weapons.rifle_Holster = Model("RifleHolster");
    hero->weapons.pistol_Hand = Model("PistolHand");
    hero->weapons.pistol_Holster = Model("PistolHolster");
    Steps(30);  // the first cycle chose the sword and cycling is free again
  }

  GameObject* Model(const char* name) {
    GameObject* model = world.CreateObject(name, hero->Owner().FindDescendant("hips"));
    model->AddComponent<engine::Renderer>();
    return model;
  }

  static bool Shown(const engine::Ref<engine::GameObject>& model) {
    return model->GetComponent<engine::Renderer>()->Enabled();
  }

  // Presses the draw key and steps through the frame of the press.
  void DrawKey() {
    Tap({"c"});
    Steps();
  }

  // Seconds from the step of a press until `done` holds.
  template <class Done>
  float SecondsUntil(Done done) {
    const int steps = StepsUntil(done);
    EXPECT_GT(steps, 0);
    return static_cast<float>(steps) * kStep;
  }
};

struct SwapCase {
  const char* name;
  int cycles;  // weapon key presses from the sword
  engine::Ref<GameObject> Weapons::*hand;
  engine::Ref<GameObject> Weapons::*holster;
  const char* flag;
  float draw;
  float put_away;
};
void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

class WeaponSwap : public HeroWeapons, public testing::WithParamInterface<SwapCase> {};

TEST_P(WeaponSwap, ModelsSwapAfterTheWeaponsDelaysAndEachSwapHoldsTheKeyTwoSeconds) {
  const SwapCase& c = GetParam();
  for (int i = 0; i < c.cycles; ++i) {
    Tap({"q"});
    Steps(20);
  }
  const engine::Ref<GameObject>& hand = hero->weapons.*c.hand;
  const engine::Ref<GameObject>& holster = hero->weapons.*c.holster;
  ASSERT_TRUE(Shown(holster));

  DrawKey();
  EXPECT_EQ(hero->baseState, BaseState::Combat);
  EXPECT_TRUE(animator->GetBool(c.flag));
  EXPECT_NEAR(SecondsUntil([&] { return Shown(hand); }), c.draw, 0.03f);
  EXPECT_FALSE(Shown(holster));

  // Inside the hold the draw key does nothing; just after it, it puts the weapon away.
  Steps(static_cast<int>(2.0f / kStep) - 5);
  DrawKey();
  EXPECT_EQ(hero->baseState, BaseState::Combat);
  Steps(5);
  DrawKey();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FALSE(animator->GetBool(c.flag));
  EXPECT_NEAR(SecondsUntil([&] { return Shown(holster); }), c.put_away, 0.03f);
  EXPECT_FALSE(Shown(hand));
}

INSTANTIATE_TEST_SUITE_P(
    Hero, WeaponSwap,
    testing::Values(SwapCase{"Sword", 0, &Weapons::sword_Hand, &Weapons::sword_Holster, "Sword", 0.3f, 0.3f},
                    SwapCase{"Bow", 1, &Weapons::bow_Hand, &Weapons::bow_Holster, "Bow", 0.3f, 0.6f},
                    SwapCase{"Rifle", 2, &Weapons::rifle_Hand, &Weapons::rifle_Holster, "Rifle", 0.3f, 0.9f},
                    SwapCase{"Pistol", 3, &Weapons::pistol_Hand, &Weapons::pistol_Holster, "Pistol", 0.2f, 0.6f}),
    [](const testing::TestParamInfo<SwapCase>& param) { return std::string(param.param.name); });

TEST_F(HeroWeapons, TakingOffHoldsTheDrawKeyUntilTheStowedWeaponsSwapIsOver) {
  std::vector<std::string> problems;
  hero->animCtrl.fly = engine::AnimatorControllerRef::Load("fly", problems);
  ASSERT_TRUE(problems.empty()) << testing::PrintToString(problems);
  Tap({"z"});
  Steps();
  ASSERT_EQ(hero->baseState, BaseState::Fly);
  Steps(4);
  Tap({"z"});
  Steps();
  ASSERT_EQ(hero->baseState, BaseState::Base);
  // The sword's put-away swap takes 0.3 s, then two more seconds: presses 0.2 s and
  // 2.2 s after taking off are ignored, one at 2.4 s draws.
  int taken = 5;  // steps since taking off
  const auto draws_at = [&](float seconds) {
    const int at = static_cast<int>(seconds / kStep + 0.5f);
    Steps(at - taken - 1);
    taken = at;
    DrawKey();
    return hero->baseState == BaseState::Combat;
  };
  EXPECT_FALSE(draws_at(0.2f));
  EXPECT_FALSE(draws_at(2.2f));
  EXPECT_FALSE(animator->GetBool("Sword"));
  EXPECT_FALSE(Shown(hero->weapons.sword_Hand));
  EXPECT_TRUE(draws_at(2.4f));
  EXPECT_TRUE(animator->GetBool("Sword"));
}

TEST_F(HeroWeapons, PuttingAwayForANewModeLowersTheWeaponOnlyOnceTheSwapIsOver) {
  Tap({"q"});
  Steps(20);
  Tap({"q"});
  Steps(20);
  ASSERT_EQ(hero->weaponState, WeaponState::Rifle);
  DrawKey();
  Steps(static_cast<int>(2.5f / kStep));
  ASSERT_TRUE(Shown(hero->weapons.rifle_Hand));
  ASSERT_TRUE(hero->canDrawHolster);

  hero->StartRoutine(hero->JustHolster());
  EXPECT_FALSE(hero->canDrawHolster);
  EXPECT_NEAR(SecondsUntil([&] { return Shown(hero->weapons.rifle_Holster); }), 0.9f, 0.03f);
  EXPECT_FALSE(Shown(hero->weapons.rifle_Hand));
  EXPECT_TRUE(animator->GetBool("Rifle"));
  EXPECT_NEAR(0.9f + SecondsUntil([&] { return !animator->GetBool("Rifle"); }), 2.9f, 0.03f);
  EXPECT_TRUE(hero->canDrawHolster);
}

TEST_F(HeroWeapons, OneJumpWithAWeaponDrawnPlaysTheJumpOnceAndLandsInCombat) {
  DrawKey();
  Steps(20);
  ASSERT_TRUE(SettledIn("CombatTree"));
  Tap({"space"});
  Steps();
  EXPECT_TRUE(animator->GetBool("Jump"));
  EXPECT_GT(rb->Velocity().y, 3);
  int entered = 0;
  bool was_jumping = false;
  bool barred_in_air = false;
  for (int i = 0; i < 150; ++i) {
    Steps();
    const bool jumping = animator->CurrentState(0).IsName("Jump");
    if (jumping && !was_jumping) ++entered;
    was_jumping = jumping;
    if (!hero->grounded && !animator->GetBool("CanLand")) barred_in_air = true;
  }
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_TRUE(barred_in_air);
  EXPECT_EQ(hero->baseState, BaseState::Combat);
  EXPECT_TRUE(SettledIn("CombatTree"));
}

// A punch begun with the sword stowed and drawn at once runs on into the sword combo,
// which ends the attack when the key is not held instead of slashing on for ever.
TEST_F(HeroWeapons, AnAttackCarriedIntoCombatEndsWithOneSlash) {
  Tap({"f"});
  Steps(2);
  DrawKey();
  ASSERT_EQ(hero->baseState, BaseState::Combat);
  ASSERT_TRUE(animator->GetBool("Attack1"));
  int slashes = 0;
  bool was_slashing = false;
  for (int i = 0; i < 400; ++i) {
    Steps();
    const bool slashing = animator->CurrentState(0).IsName("SwordCombo_L.slash1");
    if (slashing && !was_slashing) ++slashes;
    was_slashing = slashing;
  }
  EXPECT_EQ(slashes, 1);
  EXPECT_FALSE(animator->GetBool("Attack1"));
  EXPECT_TRUE(SettledIn("CombatTree"));
}

}  // namespace
}  // namespace game::hero_test
