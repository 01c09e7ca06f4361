#pragma once
// The scenes of the build list, loaded by index or by name. A load asked for during a
// frame is carried out at its end; an asynchronous load climbs to 0.9 over at least
// five frames, then goes live, reaching 1 and done in that frame. A load destroys every
// object that is not persistent.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Diagnostics.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace engine {

class World;

struct BuildEntry {
  int index = 0;
  std::string name;
  std::string file;  // relative to the asset folder
};

class AsyncLoad : public Waitable {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const override { return done_; }
  // While false the load stops at 0.9 and the scene does not go live.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  void Finish() {
    progress_ = 1.0f;
    done_ = true;
    WakeWaiters();
  }
  int index_ = -1;
  int frames_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
};

// A service of its world (World::Service), made on first use; it carries out loads in
// the world's scene-load phase, after the destroyed objects are gone.
class SceneManager final : public FrameSystem {
 public:
  static SceneManager& Of(World& world);

  explicit SceneManager(World& world);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The folder holding build.json, scenes/ and prefabs/.
  void SetAssetRoot(std::filesystem::path root);
  const std::filesystem::path& AssetRoot() const { return asset_root_; }
  // Reads build.json of the asset folder; problems are added to `diagnostics`.
  bool LoadBuildList(Diagnostics& diagnostics);
  const std::vector<BuildEntry>& BuildList() const { return build_list_; }
  int IndexOf(std::string_view name) const;

  // Carried out at the end of the frame; an unknown index or name is logged and ignored.
  void LoadScene(int index);
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

  // At once, outside the frame (a host starting up). False with diagnostics on errors,
  // and then nothing is changed.
  bool LoadNow(int index, Diagnostics& diagnostics);
  // A scene file outside the build list (tests, designers); it counts as index -1.
  bool LoadFileNow(const std::filesystem::path& file, Diagnostics& diagnostics);

  int ActiveSceneIndex() const { return active_index_; }
  const std::string& ActiveSceneName() const { return active_name_; }
  // How many scenes have gone live in this world, so a host can tell a new one came.
  int ScenesLoaded() const { return scenes_loaded_; }

  // Carries out a requested load, advances asynchronous ones.
  void RunPhase(FramePhase phase, World& world) override;

 private:
  bool Activate(int index, const std::filesystem::path& file, const std::string& name, Diagnostics& diagnostics);

  World& world_;
  std::filesystem::path asset_root_;
  std::vector<BuildEntry> build_list_;
  int requested_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
  int active_index_ = -1;
  std::string active_name_;
  int scenes_loaded_ = 0;
};

}  // namespace engine
