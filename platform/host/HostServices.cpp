#include "platform/host/HostServices.h"

#include "platform/ads/HouseAds.h"
#include "platform/analytics/FileAnalytics.h"
#include "platform/core/Services.h"
#include "platform/prefs/FilePreferenceStore.h"

namespace engine {

void InstallHostServices(const std::filesystem::path& save_folder) {
  // The old store goes first, so that its last writes land before the new one reads the file.
  Services::Install<PreferenceStore>(nullptr);
  auto store = std::make_unique<FilePreferenceStore>(save_folder);
  // The folder belongs to the process whose store holds its lock; this one only reads.
  const bool own_folder = !store->FolderHeldElsewhere();
  Services::Install<PreferenceStore>(std::move(store));
  Services::Install<Analytics>(std::make_unique<FileAnalytics>(own_folder ? save_folder : std::filesystem::path()));
  Services::Install<Advertising>(std::make_unique<HouseAds>());
}

}  // namespace engine
