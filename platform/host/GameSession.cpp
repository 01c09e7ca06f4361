/*
 * Carries one run from a reset of the process-wide state to its last save. The constructor resets
 * and joins three systems to the world, Start loads the scene, RunFrame advances the world, and
 * FinishSaves, which the destructor calls too, brings out the last writes. The options and the
 * world are held by reference, so both must outlive the session.
 */
#include "platform/host/GameSession.h"

#include "platform/ads/Advertising.h"
#include "platform/app/Application.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Random.h"
#include "platform/core/RecordRegistry.h"
#include "platform/core/Services.h"
#include "platform/host/EngineTypes.h"
#include "platform/host/HostServices.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PointerRouter.h"

namespace engine {

GameSession::GameSession(const RunOptions& options, World& world, InputSource& input, PointerRouter& router)
    : options_(options), world_(world), input_(&input), router_(router) {
  RegisterEngineTypes();
  Application::Reset();
  Physics::ResetSettings();
  Random::Seed(options_.seed);
  InstallHostServices(options_.save_dir);
  RecordRegistry::ResetAll();
  Input::Reset();
  world_.AddSystem(FramePhase::EndOfFrame, &flush_);
  world_.AddSystem(FramePhase::Input, &input_);
  world_.AddSystem(FramePhase::Pointer, &router_);
}

GameSession::~GameSession() {
  FinishSaves();
  // The flush and input systems are members of this object, so the world has to let go of them
  // before they are destroyed.
  world_.RemoveSystem(&router_);
  world_.RemoveSystem(&input_);
  world_.RemoveSystem(&flush_);
}

std::string GameSession::FinishSaves() {
  PreferenceStore& store = Services::Get<PreferenceStore>();
  // Lines after the last frame, or the last frame itself, may have written.
  store.EndFrame();
  // The failure is asked for only after this wait, so that writes still under way count in the
  // answer.
  store.WaitForWrites();
  return store.SaveFailure();
}

std::string LostSavesMessage(const std::string& reason) {
  return "nothing of this run was saved (" + reason + ")";
}

bool GameSession::Start() {
  if (!LoadStartScene(options_, world_)) return false;
  // Counted after the load, so that the start scene does not look like a scene change in the first
  // RunFrame.
  scenes_seen_ = SceneManager::Of(world_).ScenesLoaded();
  if (options_.setup) options_.setup(world_);
  return true;
}

void GameSession::RunFrame() {
  world_.RunFrame();
  // An interstitial belongs to the screen that showed it, never to the next scene.
  const int scenes_loaded = SceneManager::Of(world_).ScenesLoaded();
  // Any difference counts, so several scenes loaded within one frame are handled as one change.
  if (scenes_loaded != scenes_seen_) {
    scenes_seen_ = scenes_loaded;
    Advertising& ads = Services::Get<Advertising>();
    if (ads.InterstitialVisible()) ads.CloseInterstitial();
  }
  if (options_.after_frame) options_.after_frame(world_);
}

bool LoadStartScene(const RunOptions& options, World& world) {
  SceneManager& scenes = SceneManager::Of(world);
  scenes.SetAssetRoot(options.asset_root);
  Diagnostics diagnostics;
  // Only a start from the build list needs it; a scene file or prepared objects may do without.
  const bool needs_build_list = options.scene_file.empty() && options.scene_index;
  // The project's layer pairs hold before the first object meets another.
  bool started = LoadPhysicsSettings(options.asset_root, diagnostics);
  // A start from a scene file still reads a build list that exists, and a failure to load it stops
  // the start.
  if (started && (needs_build_list || std::filesystem::exists(options.asset_root / "build.json"))) {
    started = scenes.LoadBuildList(diagnostics);
  }
  // The scene file comes first because scene_index is 0 by default and so is usually set as well.
  if (started && !options.scene_file.empty()) {
    started = scenes.LoadFileNow(options.scene_file, diagnostics);
  } else if (started && options.scene_index) {
    started = scenes.LoadNow(*options.scene_index, diagnostics);
  }
  if (!started) {
    *options.err << "momsday: the start scene did not load:\n";
    // Problems are printed only when the start fails; after a successful one the collected items
    // are dropped.
    for (const Diagnostic& problem : diagnostics.Items()) *options.err << problem.ToString() << "\n";
  }
  return started;
}

}  // namespace engine
