#pragma once
// Our own advertising: house ads for our other apps, nothing from a network. Nothing has
// to load, so both kinds are available from the start, with or without Initialize, until
// a test says otherwise. As ad networks cap them, an interstitial is available at most
// once a minute of unscaled time (kInterstitialGapSeconds after the last one shown), so a
// paused game or a string of screens does not show one every time. The desktop host
// draws what is shown (BannerVisible, InterstitialVisible) and closes an interstitial when
// the player dismisses it.
// Every call is an "ads" event: the call, its arguments, and its answer where it has one.

#include <functional>

#include "platform/ads/Advertising.h"

namespace engine {

class HouseAds final : public Advertising {
 public:
  enum class Kind { Banner, Interstitial };
  static constexpr double kInterstitialGapSeconds = 60;

  // `clock` gives the unscaled seconds the cap counts; by default the current world's.
  explicit HouseAds(std::function<double()> clock = {});

  void Initialize() override;
  void ShowBanner(BannerPosition position) override;
  void HideBanner() override;
  bool IsBannerAvailable() const override;
  bool IsInterstitialAvailable() const override;
  void ShowInterstitial() override;

  // For tests. Making a kind unavailable does not take down what is already shown.
  void SetAvailable(Kind kind, bool available);
  bool Initialized() const { return initialized_; }

  bool BannerVisible() const override { return banner_visible_; }
  BannerPosition ShownBannerPosition() const override { return banner_position_; }
  bool InterstitialVisible() const override { return interstitial_visible_; }
  void CloseInterstitial() override;

 private:
  bool initialized_ = false;
  bool banner_available_ = true;
  bool interstitial_available_ = true;
  bool banner_visible_ = false;
  BannerPosition banner_position_ = BannerPosition::Top;
  bool interstitial_visible_ = false;
  std::function<double()> clock_;
  double last_interstitial_ = 0;
  bool interstitial_shown_ = false;  // ever, by this service

  bool InterstitialDue() const;
};

}  // namespace engine
