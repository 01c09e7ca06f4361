#include "platform/host/HostServices.h"

#include "platform/ads/HouseAds.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/core/Services.h"
#include "platform/prefs/FilePreferenceStore.h"

namespace engine {

void InstallHostServices(const std::filesystem::path& save_folder) {
  // The old store goes first, so that its last writes land before the new one reads the file.
  Services::Install<PreferenceStore>(nullptr);
  Services::Install<PreferenceStore>(std::make_unique<FilePreferenceStore>(save_folder));
  Services::Install<Analytics>(std::make_unique<FileAnalytics>(save_folder));
  Services::Install<Advertising>(std::make_unique<HouseAds>());
}

}  // namespace engine
