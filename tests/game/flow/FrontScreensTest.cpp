/*
 * Drives the small screens in front of a level through throwaway worlds: a test builds objects,
 * sets the public fields a scene would set, calls the handler or steps a frame, and reads the
 * result back. Opened addresses are collected from the event stream into urls. The services, the
 * application, GameManager and the background sound's instance live outside the worlds, so tests
 * that touch them have to reset them or end their life explicitly. Component setup that needs
 * several objects sits between BeginBatch and EndBatch, with the fields filled in before the batch
 * ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayMom.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MomSelect.h"
#include "game/flow/Splash.h"
#include "platform/app/Application.h"
#include "platform/core/Services.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/EventStream.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/BodyLook.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using engine::GameObject;
using engine::World;

// One sixtieth of a second in clock ticks. The division is integral, so sixty steps make a second,
// less whatever the division drops.
constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;

// Gives a test fresh services and a URL opener that records, and gathers the addresses that would
// have been opened, in the order they were reported.
class FrontScreens : public testing::Test {
 protected:
  void SetUp() override {
    engine::Services::Reset();
    engine::Application::Reset();
    engine::Application::SetUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    // The address is taken from the "url" event and not from the opener, so a test checks what was
    // reported to the stream. The callback holds this, which ties the subscription to the
    // fixture's life.
    token_ = engine::EventStream::Subscribe([this](std::string_view event, const engine::EventFields& fields) {
      if (event == "url") urls.push_back(fields["address"].get<std::string>());
    });
  }
  void TearDown() override {
    // Has to happen before the fixture is destroyed, because the stream would otherwise keep a
    // callback into a dead object.
    engine::EventStream::Unsubscribe(token_);
    engine::Application::Reset();
    engine::Services::Reset();
  }

  std::vector<std::string> urls;

 private:
  int token_ = 0;
};

TEST_F(FrontScreens, PolicyButtonOpensThePageOfTheFirstSetSwitchInItsOwnOrder) {
  // The switches are tested in the order pelk, vantor, ostra, brem, which differs from the order
  // of the columns. With all four set pelk opens; the second row clears only pelk and vantor
  // follows. With none set nothing opens.
  const struct {
    bool vantor, pelk, ostra, brem;
    std::vector<std::string> opened;
  } cases[] = {
      {true, true, true, true, {"https://p.example/pelk"}},
      {true, false, true, true, {"https://p.example/vantor"}},
      {false, false, true, true, {"https://p.example/ostra"}},
      {false, false, false, true, {"https://p.example/brem"}},
      {false, false, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vantor << c.pelk << c.ostra << c.brem);
    // The rows share one fixture, so an address left from the row before would be counted again.
    urls.clear();
    World world;
    auto* policy = world.CreateObject("Privacy")->AddComponent<PrivacyPolicy>();
    policy->vantor = c.vantor;
    policy->pelk = c.pelk;
    policy->ostra = c.ostra;
    policy->brem = c.brem;
    policy->vantorUrl = "https://p.example/vantor";
    policy->pelkUrl = "https://p.example/pelk";
    policy->ostraUrl = "https://p.example/ostra";
    policy->bremUrl = "https://p.example/brem";
    policy->PP();
    EXPECT_EQ(urls, c.opened);
  }
}

TEST_F(FrontScreens, ExitDialogWithOneEntryAlwaysShowsAndOpensIt) {
  World world;
  world.BeginBatch();
  GameObject* dialog = world.CreateObject("ExitDialog");
  // Switched off before the component is added, so that the first SetActive(true) in the loop
  // counts as a real showing.
  dialog->SetActive(false);
  auto* exit = dialog->AddComponent<ExitDialog>();
  exit->_adsImage = world.CreateObject("AdsImage", dialog)->AddComponent<engine::Image>();
  exit->adsArray = {Ads{"ads/Only.png", "https://apps.example/only", "com.example.only"}};
  world.EndBatch();
  // Four rounds, since the entry is picked anew by an index: with one entry that index has to be 0
  // every time, and a pick past the end would show up as a wrong sprite or address.
  for (int shown = 0; shown < 4; ++shown) {
    dialog->SetActive(true);
    EXPECT_EQ(exit->random, 0);
    EXPECT_EQ(exit->_adsImage->sprite, "ads/Only.png");
    exit->OnAdsButtonClick();
    dialog->SetActive(false);
  }
  EXPECT_EQ(urls, std::vector<std::string>(4, "https://apps.example/only"));
}

TEST_F(FrontScreens, RatingTagMustMatchExactly) {
  World world;
  world.BeginBatch();
  auto* rating = world.CreateObject("Menu")->AddComponent<RatingDialog>();
  rating->RateUsDilog = world.CreateObject("RateUs");
  rating->storeDetailsUrl = "https://store.example/details?id=";
  world.EndBatch();
  // Near misses for the answer tag: other capitals, a trailing space, empty text and an unknown
  // word. None may close the dialog, store a response or open the store page.
  for (const char* tag : {"Yes", "YES", "yes ", "", "maybe"}) {
    rating->eventHandler(tag);
    EXPECT_TRUE(rating->RateUsDilog->ActiveSelf()) << tag;
  }
  EXPECT_FALSE(engine::Services::Get<engine::PreferenceStore>().HasKey(RatingDialog::PREF_RATING_RESPONSE));
  EXPECT_TRUE(urls.empty());
}

TEST_F(FrontScreens, BackgroundSoundKeepsTheFirstInstanceAndForgetsItWhenGone) {
  World world;
  GameObject* first = world.CreateObject("BgSound");
  first->AddComponent<BgSoundController>();
  BgSoundController* kept = BgSoundController::Instance();
  ASSERT_NE(kept, nullptr);
  GameObject* copy = world.CreateObject("BgSound");
  // The second controller finds the instance taken and switches its own object off at once. Its
  // removal comes with the next step, which is why the lookup by name is made after Step.
  copy->AddComponent<BgSoundController>();
  EXPECT_FALSE(copy->ActiveSelf()) << "the copy is silenced before it is removed";
  world.Step(kFrame);
  EXPECT_EQ(BgSoundController::Instance(), kept);
  EXPECT_EQ(world.FindByName("BgSound"), first);
  world.Destroy(first);
  world.Step(kFrame);
  // Destroying the kept object has to clear the static instance too, or a later scene would get a
  // pointer to a destroyed component.
  EXPECT_EQ(BgSoundController::Instance(), nullptr);
}

TEST(LevelSelectBar, FollowsTheLoadAndFillsFromNinetyPercent) {
  // The bar shows the progress unchanged below 0.9 and jumps to full from there: 0.89 stays 0.89,
  // while 0.9 gives 1. It is a threshold and not a rescaling, as 0.5 staying 0.5 shows.
  const struct {
    float progress, shown;
  } cases[] = {{0, 0}, {0.5f, 0.5f}, {0.89f, 0.89f}, {0.9f, 1}, {1, 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(LevelSelect::BarValue(c.progress), c.shown) << c.progress;
}

TEST_F(FrontScreens, GameplayBodyWearsTheStoredMomsLook) {
  using engine::HairStyle;
  // Stored numbers count from 1, so 2 picks the second entry, Look2. Nothing stored, 0 and 1 all
  // end at the first. 4 lies past the three looks and leaves the body as the scene dressed it.
  const struct {
    int stored;  // -1: never stored
    const char* worn;
    HairStyle hair;
  } cases[] = {{-1, "Look1", HairStyle::Bob},     {0, "Look1", HairStyle::Bob}, {1, "Look1", HairStyle::Bob},
               {2, "Look2", HairStyle::Ponytail}, {3, "Look3", HairStyle::Bun}, {4, "Scene", HairStyle::Long}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Drops the number stored by the previous row; the -1 row depends on the key being absent.
    engine::Services::Reset();
    if (c.stored >= 0) engine::Services::Get<engine::PreferenceStore>().SetInt("Mummy", c.stored);
    World world;
    world.BeginBatch();
    GameObject* body = world.CreateObject("Body");
    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->material = {"Scene", std::make_shared<const engine::Material>()};
    auto* outfit = body->AddComponent<engine::BodyLook>();
    // The top starts with the same material as the skin, so the later check can tell whether both
    // were changed together.
    outfit->top = skin->material;
    outfit->hairStyle = HairStyle::Long;
    auto* look = body->AddComponent<MummySelected>();
    for (const char* name : {"Look1", "Look2", "Look3"}) look->Mum.push_back({name, std::make_shared<const engine::Material>()});
    // Mum and looks are parallel lists: the same index gives the material and the rest of the
    // look, so they need the same length and order.
    for (HairStyle hair : {HairStyle::Bob, HairStyle::Ponytail, HairStyle::Bun}) {
      engine::Look whole;
      whole.hairStyle = hair;
      look->looks.push_back(whole);
    }
    world.EndBatch();
    world.Step(kFrame);
    EXPECT_EQ(skin->material.Name(), c.worn);
    EXPECT_EQ(outfit->top.Name(), c.worn) << "the drawn top follows the body";
    EXPECT_EQ(outfit->hairStyle, c.hair) << "and so does the rest of her look";
  }
}

TEST_F(FrontScreens, MomStartsAtHerPlaceAndTheCarStaysHomeInLevelsOneAndFive) {
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE(level);
    // A fresh GameManager for each level, so that nothing but CurrentLevel differs between the
    // rounds.
    GameManager::ResetInstance();
    GameManager::Instance().CurrentLevel = level;
    World world;
    world.BeginBatch();
    auto* placer = world.CreateObject("Start")->AddComponent<NewPositionMom>();
    placer->PlayerMain = world.CreateObject("Player");
    placer->PlayerCar = world.CreateObject("Car");
    // The placement happens when the world is stepped, so the position may still be set here,
    // after the player was created at another place.
    placer->Position = {4, 0, -2};
    world.EndBatch();
    world.Step(kFrame);
    EXPECT_EQ(placer->PlayerMain->GetTransform().Position(), engine::Vector3(4, 0, -2));
    EXPECT_EQ(placer->PlayerCar->ActiveSelf(), level != 1 && level != 5);
  }
  GameManager::ResetInstance();
}

TEST_F(FrontScreens, ShowcaseCameraTravelsAtConstantSpeedAndLandsExactly) {
  World world;
  world.BeginBatch();
  GameObject* mom = world.CreateObject("Mom");
  GameObject* camera = world.CreateObject("Camera");
  camera->GetTransform().SetPosition({0, 1, -9});
  // The mom stands at the origin, so a distance of 3 and a height of 1 give the wanted place (0,
  // 1, -3), straight ahead of the camera's start.
  auto* follow = camera->AddComponent<camsmoothness>();
  follow->target = &mom->GetTransform();
  follow->SelectMummyBtn = world.CreateObject("Select");
  follow->distance = 3;
  follow->height = 1;
  follow->positionDamping = 6;
  follow->d1 = world.CreateObject("D1");
  follow->d2 = world.CreateObject("D2");
  follow->d3 = world.CreateObject("D3");
  world.EndBatch();
  // 6 units to the wanted place (0, 1, -3) at 6 units a second.
  for (int frame = 0; frame < 30; ++frame) world.Step(kFrame);
  // Thirty frames are half a second, or 3 units, from -9 to -6. The tolerance is a little over one
  // frame's travel of 0.1 and allows for a start one frame late.
  EXPECT_NEAR(camera->GetTransform().Position().z, -6, 0.11f);
  for (int frame = 0; frame < 40; ++frame) world.Step(kFrame);
  // Seventy frames are more than the one second the way takes. The comparison is exact, so the
  // last move has to stop on the target without overshooting or creeping towards it.
  EXPECT_EQ(camera->GetTransform().Position(), engine::Vector3(0, 1, -3));
  EXPECT_FALSE(follow->d2->ActiveSelf());
  EXPECT_EQ(GameManager::Instance().MummySelected, 1);
  GameManager::ResetInstance();
}

}  // namespace
}  // namespace game
