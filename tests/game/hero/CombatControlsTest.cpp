// The phone's weapon buttons show only while their keys act: by the hero's state and by
// the weapons she has.

#include <map>
#include <string>

#include "game/hero/CombatControls.h"
#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

class CombatButtons : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    GameObject* group = world.CreateObject("CombatControls");
    controls = group->AddComponent<CombatControls>();
    controls->hero = hero;
    for (const char* name : {"Draw", "PutAway", "NextWeapon", "Attack1", "Attack2"}) {
      buttons[name] = world.CreateObject(name, group);
    }
    controls->drawButton = buttons["Draw"];
    controls->putAwayButton = buttons["PutAway"];
    controls->nextWeaponButton = buttons["NextWeapon"];
    controls->attack1Button = buttons["Attack1"];
    controls->attack2Button = buttons["Attack2"];
  }

  std::string Shown() {
    std::string shown;
    for (const auto& [name, button] : buttons) {
      if (button->ActiveSelf()) shown += (shown.empty() ? "" : " ") + name;
    }
    return shown;
  }

  void GiveSword() {
    hero->weapons.sword_Holster = world.CreateObject("SwordHolster", hero->Owner().FindDescendant("spine"));
    hero->weapons.sword_Hand = world.CreateObject("SwordHand", hero->Owner().FindDescendant("rightHand"));
  }

  CombatControls* controls = nullptr;
  std::map<std::string, GameObject*> buttons;
};

TEST_F(CombatButtons, WithoutWeaponsNoneShows) {
  Steps(5);
  EXPECT_EQ(Shown(), "");
}

TEST_F(CombatButtons, OnFootDrawAndNextShowDrawnPutAwayAndTheAttacks) {
  GiveSword();
  Steps(20);
  ASSERT_EQ(hero->weaponState, WeaponState::Sword);
  EXPECT_EQ(Shown(), "Draw NextWeapon");
  Tap({"c"});
  Steps(2);
  EXPECT_EQ(Shown(), "Attack1 Attack2 PutAway");
}

// Cycled past her only weapon she has none selected: drawing is gone, but the weapon
// key still brings the sword back.
TEST_F(CombatButtons, WithNoneSelectedOnlyNextShowsAndInFlightNothing) {
  GiveSword();
  Steps(20);
  Tap({"q"});
  Steps(2);
  ASSERT_EQ(hero->weaponState, WeaponState::None);
  EXPECT_EQ(Shown(), "NextWeapon");
  hero->baseState = BaseState::Fly;
  Steps();
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace game::hero_test
