#pragma once
// Process-wide services the game asks of its host: quitting, frame pacing, which kind
// of device it runs on, its identity, and opening web links. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/app/UrlOpener.h"

namespace engine {

class Application {
 public:
  enum class PlatformProfile { Phone, Desktop };

  // Every setting back to its default and the quit request cleared; hosts call it
  // before anything else, then install their own settings.
  static void Reset();

  // Hosts end their loop after the current frame once this is requested.
  static void Quit();
  static bool QuitRequested();

  // -1 (the platform default) for any value below 1.
  static void SetTargetFrameRate(int frames_per_second);
  static int TargetFrameRate();

  // Phone unless the host says otherwise, on every host.
  static PlatformProfile Profile();
  static void SetProfile(PlatformProfile profile);
  static bool IsPhone() { return Profile() == PlatformProfile::Phone; }

  static const std::string& Identifier();
  static void SetIdentifier(std::string identifier);

  // Whether the opener accepted the address.
  static bool OpenURL(std::string_view url);
  // Null puts back the default, the SystemUrlOpener.
  static void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
};

}  // namespace engine
