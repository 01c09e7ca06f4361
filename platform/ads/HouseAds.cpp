/*
 * Keeps the state of the house ads as a few flags and reports what is asked of them. The
 * availability flags decide whether a show call has effect; the visibility flags say what is up
 * now and change only in the show, hide and close calls. Each method here ends in Record, the
 * queries included.
 */
#include "platform/ads/HouseAds.h"

#include "platform/core/EventStream.h"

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

void HouseAds::Initialize() {
  initialized_ = true;
  Record({{"call", "init"}});
}

void HouseAds::ShowBanner(BannerPosition position) {
  // When refused, a banner already up keeps its old position, and the event still goes out with
  // "shown" false.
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
  // ShowInterstitialIfAvailable therefore leaves two events when an ad is there:
  // "interstitial-available", then "show-interstitial".
  Record({{"call", "interstitial-available"}, {"available", interstitial_available_}});
  return interstitial_available_;
}

void HouseAds::ShowInterstitial() {
  if (interstitial_available_) interstitial_visible_ = true;
  Record({{"call", "show-interstitial"}, {"shown", interstitial_available_}});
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
