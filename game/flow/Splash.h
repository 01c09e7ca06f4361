/*
 * Declares three independent components that share no fields. SplashScript reveals the other two
 * screens after a delay, PrivacyPolicy handles the consent panel's buttons, and TaptoPlayScript
 * reports the tap-to-play screen and loads the menu. Consent passes between the first two only
 * through the preference store.
 */
#pragma once
// Scene 0: the splash art, then the tap-to-play screen and, until the player agrees, the
// privacy consent panel.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

// Both panels must start inactive, because this component only switches them on and does so on a
// timer.
class SplashScript : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SplashScript";
  static void Describe(engine::ClassBuilder<SplashScript>& c) {
    c.Field("Ads", &SplashScript::Ads).Doc("not read");
    c.Field("Canvas", &SplashScript::Canvas).Required().Doc("the tap-to-play screen, inactive at start");
    c.Field("Privacy", &SplashScript::Privacy).Required().Doc("the consent panel, inactive at start");
    c.Method("EnableCanvas", &SplashScript::EnableCanvas);
    c.Method("EnablePrivacy", &SplashScript::EnablePrivacy);
  }

  engine::Ref<engine::GameObject> Ads;
  engine::Ref<engine::GameObject> Canvas;
  engine::Ref<engine::GameObject> Privacy;

  void Start() override;
  void EnableCanvas();
  void EnablePrivacy();
};

// Belongs on the panel object itself, since accepting deactivates the component's owner.
class PrivacyPolicy : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PrivacyPolicy";
  static void Describe(engine::ClassBuilder<PrivacyPolicy>& c) {
    c.Field("vantor", &PrivacyPolicy::vantor);
    c.Field("pelk", &PrivacyPolicy::pelk);
    c.Field("ostra", &PrivacyPolicy::ostra);
    c.Field("brem", &PrivacyPolicy::brem).Doc("the maker's own privacy page");
    c.Field("vantorUrl", &PrivacyPolicy::vantorUrl);
    c.Field("pelkUrl", &PrivacyPolicy::pelkUrl);
    c.Field("ostraUrl", &PrivacyPolicy::ostraUrl);
    c.Field("bremUrl", &PrivacyPolicy::bremUrl);
    c.Method("onAccept", &PrivacyPolicy::onAccept);
    c.Method("PP", &PrivacyPolicy::PP);
  }

  // These flags pick which address PP opens. They are meant as alternatives, and if several are
  // set the order of tests in PP decides, not the order here.
  bool vantor = false;
  bool pelk = false;
  bool ostra = false;
  bool brem = false;
  std::string vantorUrl;
  std::string pelkUrl;
  std::string ostraUrl;
  std::string bremUrl;

  void onAccept();
  void PP();
};

// Its Start initializes analytics before sending the first event, so that order has to be kept.
class TaptoPlayScript : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TaptoPlayScript";
  static void Describe(engine::ClassBuilder<TaptoPlayScript>& c) {
    c.Method("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
  }

  void Start() override;
  void LoadMenuScene();
};

}  // namespace game
