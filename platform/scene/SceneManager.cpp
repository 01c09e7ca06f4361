/*
 * Keeps the build list and decides when a scene replaces the one in the world. Requests made
 * during a frame are merely noted, and RunPhase carries out at most one of them in the scene-load
 * phase; LoadNow and LoadFileNow skip the waiting. Each of these ends in Activate, which reads the
 * file, builds it in a trial world, and touches the real world when neither step has found a
 * problem.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/EventStream.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneAsset.h"

namespace engine {
namespace {

// An asynchronous load reaches 0.9 in this many frames, then goes live in the next.
constexpr int kAsyncFrames = 5;
constexpr float kAsyncReady = 0.9f;

}  // namespace

SceneManager& SceneManager::Of(World& world) { return world.Service<SceneManager>(); }

// The world calls RunPhase through this registration, so the destructor must take it back, and the
// world has to outlive the manager.
SceneManager::SceneManager(World& world) : world_(world) { world_.AddSystem(FramePhase::SceneLoad, this); }

SceneManager::~SceneManager() { world_.RemoveSystem(this); }

void SceneManager::SetAssetRoot(std::filesystem::path root) { asset_root_ = std::move(root); }

bool SceneManager::LoadBuildList(Diagnostics& diagnostics) {
  const std::filesystem::path file = asset_root_ / "build.json";
  const std::string shown = "build.json";
  std::string problem;
  const std::optional<nlohmann::json> parsed = ReadJsonAsset(file, problem);
  if (!parsed) {
    diagnostics.Add(shown, "", "", problem);
    return false;
  }
  const nlohmann::json& json = *parsed;
  if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
    diagnostics.Add(shown, "", "", "must be an object with a list \"scenes\" of {\"name\", \"file\"}");
    return false;
  }
  std::vector<BuildEntry> list;
  bool ok = true;
  for (std::size_t i = 0; i < json["scenes"].size(); ++i) {
    const nlohmann::json& entry = json["scenes"][i];
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
        !entry["file"].is_string()) {
      diagnostics.Add(shown, "", "scenes." + std::to_string(i), "needs a text \"name\" and a text \"file\"");
      ok = false;
      continue;
    }
    // An entry's index is also its position in the list, which LoadNow relies on. Skipping a bad
    // entry would break that, but one bad entry keeps the whole new list from being used, and the
    // previous list stays.
    list.push_back({static_cast<int>(i), entry["name"].get<std::string>(), entry["file"].get<std::string>()});
  }
  if (ok) build_list_ = std::move(list);
  return ok;
}

int SceneManager::IndexOf(std::string_view name) const {
  for (const BuildEntry& entry : build_list_) {
    if (entry.name == name) return entry.index;
  }
  return -1;
}

void SceneManager::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    Log::Error("Scene " + std::to_string(index) + " is not in the build list");
    return;
  }
  // There is one slot for requests, so the last LoadScene call before the phase wins.
  requested_ = index;
}

void SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene \"" + std::string(name) + "\" is not in the build list");
    return;
  }
  requested_ = index;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int index) {
  auto load = std::make_shared<AsyncLoad>();
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    Log::Error("Scene " + std::to_string(index) + " is not in the build list");
    return load;
  }
  load->index_ = index;
  // The manager shares ownership, so the load goes ahead even if the caller drops the handle.
  async_loads_.push_back(load);
  return load;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene \"" + std::string(name) + "\" is not in the build list");
    return std::make_shared<AsyncLoad>();
  }
  return LoadSceneAsync(index);
}

bool SceneManager::LoadNow(int index, Diagnostics& diagnostics) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    diagnostics.Add("build.json", "", "", "has no scene " + std::to_string(index));
    return false;
  }
  const BuildEntry& entry = build_list_[static_cast<std::size_t>(index)];
  return Activate(index, asset_root_ / entry.file, entry.name, diagnostics);
}

bool SceneManager::LoadFileNow(const std::filesystem::path& file, Diagnostics& diagnostics) {
  return Activate(-1, file, "", diagnostics);
}

bool SceneManager::Activate(int index, const std::filesystem::path& file, const std::string& name,
                            Diagnostics& diagnostics) {
  // The caller's diagnostics may hold earlier problems, so success is judged by whether the count
  // grew, not by whether it is zero.
  const std::size_t before = diagnostics.Count();
  std::optional<SceneAsset> asset = ReadSceneAsset(file, asset_root_, diagnostics);
  if (!asset) return false;
  {
    // Values and references are checked in a world of its own, so that a scene with
    // errors changes nothing in this one. No callback runs there.
    World trial;
    trial.BeginBatch();
    BuildSceneAsset(*asset, trial, diagnostics);
  }
  if (diagnostics.Count() != before) return false;
  world_.DestroyScene();
  world_.BeginBatch();
  active_index_ = index;
  // The build list's name wins over the one in the file; LoadFileNow passes an empty name and so
  // gets the file's. Both name and index are set before EndBatch runs.
  active_name_ = name.empty() ? asset->name : name;
  ++scenes_loaded_;
  BuildSceneAsset(*asset, world_, diagnostics);
  world_.EndBatch();
  if (EventStream::HasListeners()) {
    EventStream::Emit("scene", {{"index", active_index_}, {"name", active_name_}});
  }
  return true;
}

void SceneManager::RunPhase(FramePhase /*phase*/, World& /*world*/) {
  int load = requested_;
  // Cleared before the load runs, so that a LoadScene call made while the new scene comes up is
  // kept for the next phase instead of being wiped.
  requested_ = -1;
  std::shared_ptr<AsyncLoad> finished;
  for (const auto& async : async_loads_) {
    // Progress goes 0.18, 0.36, 0.54, 0.72, 0.9 over five phases, and the sixth is the first that
    // can activate. One scene goes live per phase: a LoadScene request comes before the
    // asynchronous loads, and among those the earliest ready one is taken. The others stay at 0.9
    // for a later phase.
    if (async->frames_ < kAsyncFrames) {
      ++async->frames_;
      async->progress_ = kAsyncReady * static_cast<float>(async->frames_) / kAsyncFrames;
    } else if (async->allowSceneActivation && !finished && load < 0) {
      finished = async;
      load = async->index_;
    }
  }
  if (load < 0) return;
  // Taken off the list before the load, so it cannot be picked twice; the local pointer keeps it
  // alive until Finish.
  if (finished) std::erase(async_loads_, finished);
  Diagnostics diagnostics;
  if (!LoadNow(load, diagnostics)) {
    for (const Diagnostic& problem : diagnostics.Items()) Log::Error("Scene not loaded: " + problem.ToString());
  }
  // A failed load leaves the scene as it was; the waiters are told either way, so none hangs.
  if (finished) finished->Finish();
}

}  // namespace engine
