// Weapons drawn and put away: the weapon key cycles through the weapons there are, each
// weapon's models swap after its own delays, a swap holds drawing and stowing for two
// seconds more, leaving the ground modes puts the weapon away; with a weapon drawn the
// character jumps, lands, turns, changes gait, slashes in combos and shoots.

#include <ostream>
#include <string>
#include <vector>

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
    hero->weapons.bow_Quiver = Model("BowQuiver");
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

  // The weapon models shown, in the order of the record.
  std::vector<std::string> ShownModels() const {
    std::vector<std::string> shown;
    const Weapons& w = hero->weapons;
    for (const engine::Ref<GameObject>* model : {&w.sword_Hand, &w.sword_Holster, &w.bow_Hand, &w.bow_Holster,
                                                &w.bow_Quiver, &w.rifle_Hand, &w.rifle_Holster, &w.pistol_Hand,
                                                &w.pistol_Holster}) {
      if (*model && Shown(*model)) shown.push_back((*model)->Name());
    }
    return shown;
  }

  void NextWeaponKey() {
    Tap({"q"});
    Steps(20);
  }

  // Draws the weapon `cycles` presses of the weapon key after the sword, and waits until
  // it is in her hand and the animator plays its combat stance.
  void DrawWeapon(int cycles) {
    for (int i = 0; i < cycles; ++i) NextWeaponKey();
    DrawKey();
    ASSERT_EQ(hero->baseState, BaseState::Combat);
    ASSERT_GT(StepsUntil([&] { return hero->canDrawHolster && SettledTagged("MoveTree"); }, 200), 0);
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
  ASSERT_TRUE(SettledIn("CombatTree.Sword"));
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
  EXPECT_TRUE(SettledIn("CombatTree.Sword"));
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
  EXPECT_TRUE(SettledIn("CombatTree.Sword"));
}

}  // namespace
}  // namespace game::hero_test

namespace game::hero_test {
namespace {

TEST_F(HeroWeapons, TheWeaponKeyCyclesOnlyThroughWeaponsWithAStowedModel) {
  hero->weapons.bow_Holster = nullptr;
  hero->weapons.rifle_Holster = nullptr;
  using Seen = std::vector<std::string>;
  EXPECT_EQ(ShownModels(), Seen{"SwordHolster"});
  NextWeaponKey();
  EXPECT_EQ(hero->weaponState, WeaponState::Pistol);
  EXPECT_EQ(ShownModels(), Seen{"PistolHolster"});
  NextWeaponKey();
  EXPECT_EQ(hero->weaponState, WeaponState::None);
  EXPECT_EQ(ShownModels(), Seen{});
  NextWeaponKey();
  EXPECT_EQ(hero->weaponState, WeaponState::Sword);
  EXPECT_EQ(ShownModels(), Seen{"SwordHolster"});
}

TEST_F(HeroWeapons, TheBowsQuiverShowsWithTheStowedBowAndStaysWhenItIsDrawn) {
  using Seen = std::vector<std::string>;
  NextWeaponKey();
  EXPECT_EQ(ShownModels(), (Seen{"BowHolster", "BowQuiver"}));
  DrawWeapon(0);
  EXPECT_EQ(ShownModels(), (Seen{"BowHand", "BowQuiver"}));
  NextWeaponKey();
  EXPECT_EQ(ShownModels(), (Seen{"BowHand", "BowQuiver"}));
}

TEST_F(HeroWeapons, InCombatTheWeaponKeyAndTheOnFootActionsDoNothing) {
  DrawWeapon(0);
  for (const char* key : {"q", "h", "l", "p", "g", "z", "e"}) {
    SCOPED_TRACE(key);
    Tap({key});
    Steps(3);
    EXPECT_EQ(hero->baseState, BaseState::Combat);
    EXPECT_EQ(hero->weaponState, WeaponState::Sword);
  }
  for (const char* flag : {"Dance", "Pull", "Push", "Throw"}) EXPECT_FALSE(animator->GetBool(flag)) << flag;
  EXPECT_TRUE(rb->UseGravity());
  // Started by hand outside the on-foot state, the cycle refuses to run at all.
  hero->StartRoutine(hero->NextWeapon());
  EXPECT_TRUE(hero->canNextWeapon);
  EXPECT_EQ(hero->weaponState, WeaponState::Sword);
}

TEST_F(HeroWeapons, GroundedInCombatSheJumpsEvenWhenJumpingIsOffHoldsHerGroundAndTurnsAtHalfRate) {
  DrawWeapon(0);
  hero->canJump = false;
  rb->SetVelocity({3, 0, -2});
  const float yaw = hero->hero->EulerAngles().y;
  MouseX(40);
  Steps();
  ASSERT_NE(hero->mX, 0);
  EXPECT_NEAR(hero->hero->EulerAngles().y - yaw, hero->mX * hero->rotSpeed * 0.5f * kStep, 1e-3f);
  EXPECT_FLOAT_EQ(rb->Velocity().x, 0);
  EXPECT_FLOAT_EQ(rb->Velocity().z, 0);
  Tap({"space"});
  Steps();
  EXPECT_TRUE(animator->GetBool("Jump"));
  EXPECT_NEAR(rb->Velocity().y, hero->jumpHeight, 0.3f);
}

TEST_F(HeroWeapons, InCombatAGaitKeyTogglesItsGaitByTagAndAnAttackEndsIt) {
  DrawWeapon(0);
  Tap({"x"});
  Steps();
  EXPECT_TRUE(animator->GetBool("Walking"));
  ASSERT_GT(StepsUntil([&] { return SettledTagged("WalkTree"); }, 60), 0);
  Tap({"x"});
  Steps();
  EXPECT_FALSE(animator->GetBool("Walking"));
  Tap({"left shift"});
  Steps();
  EXPECT_TRUE(animator->GetBool("Sprinting"));
  Tap({"f"});
  Steps();
  EXPECT_TRUE(animator->GetBool("Attack1"));
  for (const char* gait : {"Walking", "Sprinting", "Sneaking"}) EXPECT_FALSE(animator->GetBool(gait)) << gait;
}

struct ComboCase {
  const char* name;
  const char* key;
  bool held;
  const char* attack;
  std::vector<std::string> slashes;  // the states entered, in order
};
void PrintTo(const ComboCase& c, std::ostream* out) { *out << c.name; }

class SwordCombo : public HeroWeapons, public testing::WithParamInterface<ComboCase> {};

// Held, the attack carries each slash past 40 % into the next; the combo's last slash
// ends it all the same, and she stands back in her combat stance.
TEST_P(SwordCombo, AHeldAttackChainsTheSlashesAndTheLastSlashEndsIt) {
  const ComboCase& c = GetParam();
  DrawWeapon(0);
  if (c.held) {
    Press(c.key, true);
  } else {
    Tap({c.key});
  }
  std::vector<std::string> entered;
  std::string was;
  for (int i = 0; i < 300; ++i) {
    Steps();
    const engine::AnimatorStateInfo state = animator->CurrentState(0);
    const std::string now = state.Path();
    if (now != was && now.starts_with("SwordCombo")) entered.push_back(now);
    was = now;
  }
  EXPECT_EQ(entered, c.slashes);
  EXPECT_FALSE(animator->GetBool(c.attack));
  EXPECT_TRUE(SettledTagged("MoveTree"));
  if (c.held) Press(c.key, false);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, SwordCombo,
    testing::Values(ComboCase{"LeftTapped", "f", false, "Attack1", {"SwordCombo_L.slash1"}},
                    ComboCase{"LeftHeld", "f", true, "Attack1",
                              {"SwordCombo_L.slash1", "SwordCombo_L.slash2", "SwordCombo_L.slash2.5"}},
                    ComboCase{"RightTapped", "r", false, "Attack2", {"SwordCombo_R.slash3"}},
                    ComboCase{"RightHeld", "r", true, "Attack2",
                              {"SwordCombo_R.slash3", "SwordCombo_R.slash4", "SwordCombo_R.slash5"}}),
    [](const testing::TestParamInfo<ComboCase>& param) { return std::string(param.param.name); });

class RangedShot : public HeroWeapons, public testing::WithParamInterface<int> {};

TEST_P(RangedShot, ShootsWhileTheAttackIsHeldAndStopsWhenItIsLetGo) {
  DrawWeapon(GetParam());
  Press("f", true);
  ASSERT_GT(StepsUntil([&] { return SettledTagged("Shoot"); }, 30), 0);
  Steps(100);
  EXPECT_TRUE(SettledTagged("Shoot"));
  EXPECT_TRUE(animator->GetBool("Attack1"));
  Press("f", false);
  Steps();
  EXPECT_FALSE(animator->GetBool("Attack1"));
  EXPECT_GT(StepsUntil([&] { return SettledTagged("MoveTree"); }, 100), 0);
}

INSTANTIATE_TEST_SUITE_P(Hero, RangedShot, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(param.param == 1 ? "Bow" : param.param == 2 ? "Rifle" : "Pistol");
                         });

}  // namespace
}  // namespace game::hero_test
