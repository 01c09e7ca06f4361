/*
 * Drives HouseAds through its public calls and compares two things afterwards: the visibility and
 * position it reports, and the "ads" events an EventRecorder has gathered. Whether an interstitial
 * is offered depends on an availability switch per kind and on the time since the last one shown,
 * read from a clock that a test can pass in. A recorder's list starts where the recorder is
 * declared, so its place in a test matters.
 */
#include "platform/ads/HouseAds.h"

#include <gtest/gtest.h>

#include "support/EventRecorder.h"

namespace engine {
namespace {

using test::EventRecorder;

TEST(HouseAds, ShowsBannersAndInterstitialsAndReportsEveryCall) {
  EventRecorder events;
  HouseAds ads;
  EXPECT_TRUE(ads.IsBannerAvailable()) << "house ads need nothing loaded";
  ads.Initialize();
  ads.ShowBanner(BannerPosition::Top);
  EXPECT_TRUE(ads.BannerVisible());
  EXPECT_EQ(ads.ShownBannerPosition(), BannerPosition::Top);
  ads.HideBanner();
  EXPECT_FALSE(ads.BannerVisible());
  EXPECT_TRUE(ads.IsInterstitialAvailable());
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.InterstitialVisible());
  ads.CloseInterstitial();
  EXPECT_FALSE(ads.InterstitialVisible());
  // Seven entries in call order, compared as a whole: BannerVisible, ShownBannerPosition and
  // InterstitialVisible are plain reads and must add no event.
  EXPECT_EQ(events.Named("ads"), (std::vector<EventFields>{
                                     {{"call", "banner-available"}, {"available", true}},
                                     {{"call", "init"}},
                                     {{"call", "show-banner"}, {"position", "top"}, {"shown", true}},
                                     {{"call", "hide-banner"}},
                                     {{"call", "interstitial-available"}, {"available", true}},
                                     {{"call", "show-interstitial"}, {"shown", true}},
                                     {{"call", "close-interstitial"}},
                                 }));
}

TEST(HouseAds, WhatIsUnavailableIsNotShownAndWhatIsShownStays) {
  HouseAds ads;
  ads.ShowBanner(BannerPosition::Bottom);
  ads.SetAvailable(HouseAds::Kind::Banner, false);
  ads.SetAvailable(HouseAds::Kind::Interstitial, false);
  // Declared after the setup, so the indexes below count from here: 0 and 1 are the two
  // availability queries, 2 and 3 the refused shows.
  EventRecorder events;
  EXPECT_FALSE(ads.IsBannerAvailable());
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  ads.ShowBanner(BannerPosition::Top);
  EXPECT_EQ(ads.ShownBannerPosition(), BannerPosition::Bottom) << "the one shown before stays where it was";
  EXPECT_TRUE(ads.BannerVisible());
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.InterstitialVisible());
  EXPECT_EQ(events.Named("ads")[2], (EventFields{{"call", "show-banner"}, {"position", "top"}, {"shown", false}}));
  EXPECT_EQ(events.Named("ads")[3], (EventFields{{"call", "show-interstitial"}, {"shown", false}}));

  ads.SetAvailable(HouseAds::Kind::Interstitial, true);
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.InterstitialVisible());
  EXPECT_EQ(events.Named("ads")[4], (EventFields{{"call", "set-available"}, {"kind", "interstitial"}, {"available", true}}));
}

// However often the screens ask, one interstitial a minute of unscaled time.
TEST(HouseAds, OffersAnInterstitialAtMostOnceAMinute) {
  double now = 100;
  HouseAds ads([&now] { return now; });
  ads.ShowInterstitial();
  ASSERT_TRUE(ads.InterstitialVisible());
  ads.CloseInterstitial();
  // Shown at 100, so 159.9 is 59.9 s later and still refused, while 160 is the full 60 s and
  // already allowed.
  const struct {
    double at;
    bool available;
  } cases[] = {{100, false}, {159.9, false}, {160, true}};
  for (const auto& c : cases) {
    now = c.at;
    EXPECT_EQ(ads.IsInterstitialAvailable(), c.available) << c.at;
  }
  // A refused request must not restart the minute: 160 is just 30 s after this one but 60 s after
  // the show at 100.
  now = 130;
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.InterstitialVisible()) << "asked anyway, before the minute is up";
  now = 160;
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.InterstitialVisible());
  EXPECT_FALSE(ads.IsInterstitialAvailable()) << "the minute starts again";
}

}  // namespace
}  // namespace engine
