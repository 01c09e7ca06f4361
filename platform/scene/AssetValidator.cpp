/*
 * Checks the scenes of the build list and the prefabs by building each file in a scratch world and
 * looking for required references left unset. ValidateAssets picks the files, CheckFile reads and
 * builds one, CheckObject goes down its object tree, and CheckRequired goes down into each field's
 * value. Findings all go to one Diagnostics, and the steps compare its count before and after to
 * learn whether anything went wrong.
 */
#include "platform/scene/AssetValidator.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& path, const std::string& part) { return path + "." + part; }

// A required reference must be set; a required list of references must have each set.
// Records and lists are walked for their own required fields whatever their flag.
void CheckRequired(const TypeInfo& type, const void* value, bool required, const std::string& field_path,
                   const std::function<void(const std::string&)>& report) {
  switch (type.kind) {
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
      // The path names the exact spot: an unset second element of a list field "targets" on a
      // component type Door is reported as "Door.targets.1".
      if (required && static_cast<const RefBase*>(value)->IsNull()) report(field_path);
      break;
    case ValueKind::Asset:
      if (required && type.assetName(value).empty()) report(field_path);
      break;
    case ValueKind::Record:
      for (const FieldInfo& field : type.fields) {
        // Each field brings its own flag here, so an optional record can still have required
        // fields inside.
        CheckRequired(*field.type, field.In(value), field.required, Join(field_path, field.name), report);
      }
      break;
    case ValueKind::List:
      for (std::size_t i = 0; i < type.listSize(value); ++i) {
        // Elements inherit the list's flag. An empty list reports nothing even when required, as
        // there is no element to test. The const_cast only satisfies listAt's signature; nothing
        // is written.
        CheckRequired(*type.element, type.listAt(const_cast<void*>(value), i), required,
                      Join(field_path, std::to_string(i)), report);
      }
      break;
    default: break;
  }
}

void CheckObject(const GameObject& object, const std::string& file, Diagnostics& out) {
  for (const auto& component : object.Components()) {
    const TypeInfo& type = component->Type();
    const void* self = type.self(component.get());
    for (const FieldInfo& field : type.fields) {
      CheckRequired(*field.type, field.In(self), field.required, Join(type.name, field.name),
                    [&](const std::string& field_path) {
                      out.Add(file, object.Path(), field_path, "is required but refers to nothing");
                    });
    }
  }
  for (const GameObject* child : object.Children()) CheckObject(*child, file, out);
}

// A world of its own per file, never taken out of its build batch, so no callback runs.
void CheckFile(const fs::path& file, const fs::path& asset_root, Diagnostics& out) {
  const std::optional<SceneAsset> asset = ReadSceneAsset(file, asset_root, out);
  if (!asset) return;
  World trial;
  trial.BeginBatch();
  const std::size_t before = out.Count();
  const std::vector<GameObject*> roots = BuildSceneAsset(*asset, trial, out);
  // Required fields are checked only if building added no problems, even when it returned some
  // roots.
  if (out.Count() != before) return;
  for (const GameObject* root : roots) CheckObject(*root, asset->file, out);
}

}  // namespace

bool ValidateAssets(const fs::path& asset_root, Diagnostics& out) {
  const std::size_t before = out.Count();
  {
    // This world serves only to load the build list; the files themselves are built in CheckFile's
    // own worlds. If the list fails to load, the prefabs below are still checked.
    World world;
    SceneManager& scenes = world.Scenes();
    scenes.SetAssetRoot(asset_root);
    if (scenes.LoadBuildList(out)) {
      std::map<std::string, int> seen;
      for (const BuildEntry& entry : scenes.BuildList()) {
        const std::string where = "scenes." + std::to_string(entry.index);
        // emplace keeps the first index for a name, so if scenes 0, 2 and 4 share one, both 2 and
        // 4 are reported against 0. The duplicate's file is still checked.
        if (const auto [it, fresh] = seen.emplace(entry.name, entry.index); !fresh) {
          out.Add("build.json", "", where, "\"" + entry.name + "\" is also scene " + std::to_string(it->second));
        }
        CheckFile(asset_root / entry.file, asset_root, out);
      }
    }
  }
  std::vector<fs::path> prefabs;
  std::error_code error;
  // With the error_code overload, a missing prefabs folder gives an empty range rather than an
  // exception. Subfolders are not entered.
  for (const auto& item : fs::directory_iterator(asset_root / "prefabs", error)) {
    if (item.is_regular_file() && item.path().extension() == ".json") prefabs.push_back(item.path());
  }
  // Directory order is unspecified; sorting keeps the order of the reports stable between runs and
  // machines.
  std::sort(prefabs.begin(), prefabs.end());
  for (const fs::path& prefab : prefabs) CheckFile(prefab, asset_root, out);
  // Compared with the count on entry, so problems the caller had already collected don't fail this
  // run.
  return out.Count() == before;
}

}  // namespace engine
