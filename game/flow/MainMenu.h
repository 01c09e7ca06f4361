/*
 * Declares four components that work without calling one another, and the record the exit dialog
 * lists. The menu opens the exit dialog only by activating its object, which makes that dialog's
 * OnEnable choose an entry. Describe registers fields for the editor and methods that can be
 * called by name, so a renamed method needs its registered text and its callers' strings changed
 * together.
 */
#pragma once
// Scene 1: the main menu, its exit dialog advertising one of our other apps, the rating
// dialog, and the background tune that lives on across scene loads.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"
#include "platform/ui/Image.h"

namespace game {

class MainMenu : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MainMenu";
  static void Describe(engine::ClassBuilder<MainMenu>& c) {
    c.Field("RateUs", &MainMenu::RateUs).Doc("not read");
    c.Field("ExitDialog", &MainMenu::ExitDialog).Required().Doc("shown by the back key, inactive at start");
    c.Field("developerPageUrl", &MainMenu::developerPageUrl).Doc("the maker's page in the app store");
    c.Field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl).Doc("the maker's privacy page");
    c.Method("showsmartbanner", &MainMenu::showsmartbanner);
    c.Method("PlayBtn", &MainMenu::PlayBtn);
    c.Method("loadlevel", &MainMenu::loadlevel);
    c.Method("Exit", &MainMenu::Exit);
    c.Method("MoreFunBtn", &MainMenu::MoreFunBtn);
    c.Method("PrivacyPolicy", &MainMenu::PrivacyPolicy);
  }

  engine::Ref<engine::GameObject> RateUs;
  // The dialog's object, not the component class of the same name; inside MainMenu this member
  // hides that class name.
  engine::Ref<engine::GameObject> ExitDialog;
  std::string developerPageUrl;
  std::string privacyPolicyUrl;

  void Start() override;
  void Update() override;
  // Run by Invoke 2 s after Start, so its registered name must match the string used there.
  void showsmartbanner();
  void PlayBtn();
  // Reached from PlayBtn after half a second, again by name.
  void loadlevel();
  void Exit();
  void MoreFunBtn();
  void PrivacyPolicy();
};

// One advertised app: the picture and the address belong together, and the exit dialog uses one
// index for both.
struct Ads {
  static constexpr const char* kTypeName = "Ads";
  static void Describe(engine::ClassBuilder<Ads>& c) {
    c.Field("_image", &Ads::_image).AssetFile().Doc("picture shown in the exit dialog");
    c.Field("_url", &Ads::_url).Doc("the advertised app's store page");
    c.Field("BundleId", &Ads::BundleId).Doc("not read");
  }

  std::string _image;
  std::string _url;
  std::string BundleId;
};

// Sits on an object that starts inactive. Each activation runs OnEnable and so chooses again.
class ExitDialog : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ExitDialog";
  static void Describe(engine::ClassBuilder<ExitDialog>& c) {
    c.Field("_adsImage", &ExitDialog::_adsImage).Required();
    c.Field("adsArray", &ExitDialog::adsArray)
        .Check([](const std::vector<Ads>& entries) { return entries.empty() ? "needs at least one entry" : ""; })
        .Doc("the advertised apps, one chosen each time the dialog shows");
    c.Field("random", &ExitDialog::random).Doc("index of the entry shown last");
    c.Method("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
  }

  engine::Ref<engine::Image> _adsImage;
  std::vector<Ads> adsArray;
  // Kept between OnEnable and the click, so that the address opened belongs to the picture on
  // screen.
  int random = 0;

  void OnEnable() override;
  void OnAdsButtonClick();
};

// Shows and hides one panel and writes the player's answer to the preference store. It does not
// decide when to ask; a caller has to use showDilaog.
class RatingDialog : public engine::Component {
 public:
  static constexpr const char* kTypeName = "RatingDialog";
  static void Describe(engine::ClassBuilder<RatingDialog>& c) {
    c.Field("RateUsDilog", &RatingDialog::RateUsDilog).Required();
    c.Field("storeDetailsUrl", &RatingDialog::storeDetailsUrl)
        .Doc("the store's app-details address; the package identifier is appended");
    c.Method("showDilaog", &RatingDialog::showDilaog);
    c.Method("HideDilaog", &RatingDialog::HideDilaog);
    c.Method("eventHandler", &RatingDialog::eventHandler);
  }

  // The key the answer is saved under. Changing it would lose sight of answers already stored on
  // players' devices.
  static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
  static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
  // These numbers are written to the preference store, so existing values must keep their meaning.
  static constexpr int RATING_RESPONSE_RATEUS = 1;
  static constexpr int RATING_RESPONSE_LATER = 2;
  static constexpr int RATING_RESPONSE_NO = 3;

  engine::Ref<engine::GameObject> RateUsDilog;
  // The identifier is joined on directly, so the text must end where the identifier begins.
  std::string storeDetailsUrl;

  void showDilaog();
  void HideDilaog();
  // Expects exactly "no", "yes" or "later"; the comparison is case-sensitive.
  void eventHandler(std::string btnTag);
};

// Keeps the first of its kind alive across scene loads; a later copy removes its object.
class BgSoundController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BgSoundController";
  static void Describe(engine::ClassBuilder<BgSoundController>&) {}

  // Null before the first Awake and again after the kept instance is destroyed, so callers must
  // check it.
  static BgSoundController* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  // Not owning: the world owns the object, and OnDestroy clears this pointer when the kept
  // instance goes.
  static BgSoundController* instance_;
};

}  // namespace game
