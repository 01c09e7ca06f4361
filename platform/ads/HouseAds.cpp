/*
 * Keeps the ads as flags, with what is available apart from what is visible, and draws nothing. A
 * show call raises its visible flag only while that kind is available, and an interstitial must
 * also pass the time cap in InterstitialDue. Even the const queries emit an event through Record.
 */
#include "platform/ads/HouseAds.h"

#include <utility>

#include "platform/core/EventStream.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"

namespace engine {
namespace {

void Record(const EventFields& fields) {
  if (EventStream::HasListeners()) EventStream::Emit("ads", fields);
}

}  // namespace

const char* BannerPositionName(BannerPosition position) {
  return position == BannerPosition::Top ? "top" : "bottom";
}

std::unique_ptr<Advertising> Advertising::MakeDefault() { return std::make_unique<HouseAds>(); }

HouseAds::HouseAds(std::function<double()> clock) : clock_(std::move(clock)) {
  // Without a world the time reads 0; an interstitial shown then holds back the next until the
  // clock reads 60.
  if (!clock_) clock_ = [] { return World::Exists() ? static_cast<double>(Time::UnscaledTime()) : 0.0; };
}

// The first interstitial needs no wait: at 10 seconds the gap from the initial 0 alone would
// refuse it. After one shown at 100, the next is due from 160.
bool HouseAds::InterstitialDue() const {
  return interstitial_available_ &&
         (!interstitial_shown_ || clock_() - last_interstitial_ >= kInterstitialGapSeconds);
}

void HouseAds::Initialize() {
  initialized_ = true;
  Record({{"call", "init"}});
}

void HouseAds::ShowBanner(BannerPosition position) {
  // A refused call leaves a banner already up where it was.
  if (banner_available_) {
    banner_visible_ = true;
    banner_position_ = position;
  }
  Record({{"call", "show-banner"}, {"position", BannerPositionName(position)}, {"shown", banner_available_}});
}

void HouseAds::HideBanner() {
  banner_visible_ = false;
  Record({{"call", "hide-banner"}});
}

bool HouseAds::IsBannerAvailable() const {
  Record({{"call", "banner-available"}, {"available", banner_available_}});
  return banner_available_;
}

bool HouseAds::IsInterstitialAvailable() const {
  const bool due = InterstitialDue();
  Record({{"call", "interstitial-available"}, {"available", due}});
  return due;
}

void HouseAds::ShowInterstitial() {
  // Asked before the time is stamped below, and directly, so no availability event is added.
  const bool shown = InterstitialDue();
  if (shown) {
    interstitial_visible_ = true;
    interstitial_shown_ = true;
    last_interstitial_ = clock_();
  }
  Record({{"call", "show-interstitial"}, {"shown", shown}});
}

void HouseAds::SetAvailable(Kind kind, bool available) {
  (kind == Kind::Banner ? banner_available_ : interstitial_available_) = available;
  Record({{"call", "set-available"}, {"kind", kind == Kind::Banner ? "banner" : "interstitial"}, {"available", available}});
}

void HouseAds::CloseInterstitial() {
  interstitial_visible_ = false;
  Record({{"call", "close-interstitial"}});
}

}  // namespace engine
