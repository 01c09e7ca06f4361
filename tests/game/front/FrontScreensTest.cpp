/*
 * Exercises the front-end screens in small worlds and checks the addresses they open, the picture
 * shown, which objects stay active and how one sound controller is kept. The fixture installs a
 * recording opener and listens to the event stream, so an opened address ends up in urls through a
 * "url" event. Services and Application are shared by the whole process, so the fixture resets
 * them before and after its tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/front/LevelSelect.h"
#include "game/front/MainMenu.h"
#include "game/front/Splash.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/EventStream.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using engine::GameObject;
using engine::World;

// World::Step takes clock ticks, so this is a sixtieth of a second in that unit.
constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;

class FrontScreens : public testing::Test {
 protected:
  void SetUp() override {
    engine::Services::Reset();
    engine::Application::Reset();
    engine::Application::SetUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    // The callback holds this fixture's pointer, so TearDown has to unsubscribe before the fixture
    // is destroyed.
    token_ = engine::EventStream::Subscribe([this](std::string_view event, const engine::EventFields& fields) {
      if (event == "url") urls.push_back(fields["address"].get<std::string>());
    });
  }
  void TearDown() override {
    engine::EventStream::Unsubscribe(token_);
    engine::Application::Reset();
    engine::Services::Reset();
  }

  std::vector<std::string> urls;

 private:
  int token_ = 0;
};

TEST_F(FrontScreens, PolicyButtonOpensThePageOfTheFirstSetSwitchInItsOwnOrder) {
  // The rows give the order pelk, vantor, ostra, brem: with all four set pelk wins, and with pelk
  // off vantor does. With no switch set, nothing opens.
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
  // Hidden before the component is added, so each SetActive(true) in the loop is a fresh showing
  // that picks an entry again.
  dialog->SetActive(false);
  auto* exit = dialog->AddComponent<ExitDialog>();
  exit->_adsImage = world.CreateObject("AdsImage", dialog)->AddComponent<engine::Image>();
  exit->adsArray = {Ads{"ads/Only.png", "https://apps.example/only", "com.example.only"}};
  world.EndBatch();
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
  // Near misses in case and spacing, an empty tag and an unknown word must all leave the dialog
  // open, store no answer and open no page.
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
  copy->AddComponent<BgSoundController>();
  EXPECT_FALSE(copy->ActiveSelf()) << "the copy is silenced before it is removed";
  // The lookup by name waits for a step, because the copy is only made inactive at first and is
  // removed later.
  world.Step(kFrame);
  EXPECT_EQ(BgSoundController::Instance(), kept);
  EXPECT_EQ(world.FindByName("BgSound"), first);
  world.Destroy(first);
  world.Step(kFrame);
  EXPECT_EQ(BgSoundController::Instance(), nullptr);
}

TEST(LevelSelectBar, FollowsTheLoadAndFillsFromNinetyPercent) {
  // Values below 0.9 are shown as they are, not stretched: 0.5 stays 0.5 and 0.89 stays 0.89, then
  // 0.9 jumps to a full bar.
  const struct {
    float progress, shown;
  } cases[] = {{0, 0}, {0.5f, 0.5f}, {0.89f, 0.89f}, {0.9f, 1}, {1, 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(LevelSelect::BarValue(c.progress), c.shown) << c.progress;
}

}  // namespace
}  // namespace game
