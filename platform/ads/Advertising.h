#pragma once
// The advertising service the game calls: a banner at the top or bottom of the screen,
// and interstitials (full-screen ads between screens) when one is available. Reached
// through Services::Get<Advertising>(); the default is HouseAds.

#include <memory>

namespace engine {

enum class BannerPosition { Top, Bottom };

const char* BannerPositionName(BannerPosition position);  // "top", "bottom"

class Advertising {
 public:
  virtual ~Advertising() = default;

  virtual void Initialize() = 0;
  // Shows the standard banner there, or moves the one shown; nothing when none is available.
  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerAvailable() const = 0;
  virtual bool IsInterstitialAvailable() const = 0;
  // Nothing when none is available.
  virtual void ShowInterstitial() = 0;

  // What is on the screen, for a host that draws the ads itself; a service whose ads
  // draw themselves keeps the neutral answers.
  virtual bool BannerVisible() const { return false; }
  virtual BannerPosition ShownBannerPosition() const { return BannerPosition::Top; }
  virtual bool InterstitialVisible() const { return false; }
  // The player dismissed the interstitial shown; nothing when none is.
  virtual void CloseInterstitial() {}

  // What the screens do: ask first, show only what is there.
  void ShowBannerIfAvailable(BannerPosition position) {
    if (IsBannerAvailable()) ShowBanner(position);
  }
  void ShowInterstitialIfAvailable() {
    if (IsInterstitialAvailable()) ShowInterstitial();
  }

  static std::unique_ptr<Advertising> MakeDefault();
};

}  // namespace engine
