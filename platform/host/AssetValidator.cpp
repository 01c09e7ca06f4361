#include "platform/host/AssetValidator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "platform/core/AssetFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/FontCheck.h"
#include "platform/render/PictureFile.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRequired = "is required but refers to nothing";

std::string Join(const std::string& path, const std::string& part) { return path + "." + part; }

bool IsFont(const fs::path& file) { return file.extension() == ".ttf" || file.extension() == ".otf"; }
bool IsPicture(const fs::path& file) { return file.extension() == ".png"; }

// What the desktop host would say of a font or picture file, checked as it reads it.
std::string ContentProblem(const fs::path& file) {
  std::string problem;
  if (IsFont(file)) {
    ReadFont(file, problem);
  } else {
    ReadPicture(file, problem);
  }
  return problem;
}

// Every font and picture of the folders the hosts draw from, each named by its path.
void CheckDrawnFiles(const fs::path& asset_root, Diagnostics& out) {
  for (const char* folder : {"fonts", "pictures", "textures"}) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(asset_root / folder, error)) {
      if (IsFont(item.path()) || IsPicture(item.path())) files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      if (const std::string problem = ContentProblem(file); !problem.empty()) {
        out.Add(std::string(folder) + "/" + file.filename().string(), "", "", problem);
      }
    }
  }
}

using Report = std::function<void(const std::string& field_path, const std::string& message)>;

void CheckFields(const TypeInfo& type, const void* self, const std::string& path, const fs::path& asset_root,
                 const Report& report);

// A required reference must be set, and a required text that may be null must not be; a
// required list of them must have each set.
// Records and lists are walked for their own required fields and files whatever their flag.
void CheckValue(const TypeInfo& type, const void* value, bool required, const std::string& field_path,
                const fs::path& asset_root, const Report& report) {
  switch (type.kind) {
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
      if (required && static_cast<const RefBase*>(value)->IsNull()) report(field_path, kRequired);
      break;
    case ValueKind::Asset:
      if (required && type.assetName(value).empty()) report(field_path, kRequired);
      break;
    case ValueKind::TextOrNull:
      if (required && !*static_cast<const NullableText*>(value)) report(field_path, "is required but is null");
      break;
    case ValueKind::Record: CheckFields(type, value, field_path, asset_root, report); break;
    case ValueKind::List:
      for (std::size_t i = 0; i < type.listSize(value); ++i) {
        CheckValue(*type.element, type.listAt(const_cast<void*>(value), i), required,
                   Join(field_path, std::to_string(i)), asset_root, report);
      }
      break;
    default: break;
  }
}

void CheckFields(const TypeInfo& type, const void* self, const std::string& path, const fs::path& asset_root,
                 const Report& report) {
  for (const FieldInfo& field : type.fields) {
    // No file sets run-time state, so none can be asked to.
    if (field.runTime) continue;
    const std::string field_path = Join(path, field.name);
    CheckValue(*field.type, field.In(self), field.required, field_path, asset_root, report);
    if (!field.assetFile) continue;
    const auto& name = *static_cast<const std::string*>(field.In(self));
    if (name.empty()) continue;
    if (!AssetFileExists(asset_root / name)) {
      report(field_path, "names \"" + name + "\", which is not in the asset folder");
    } else if (IsFont(name) || IsPicture(name)) {
      if (const std::string problem = ContentProblem(asset_root / name); !problem.empty()) {
        report(field_path, "names \"" + name + "\": " + problem);
      }
    } else {
      std::string problem;
      if (!ReadAssetFile(asset_root / name, AssetFileLimit::kJson, problem)) {
        report(field_path, "names \"" + name + "\": " + problem);
      }
    }
  }
}

void CheckObject(const GameObject& object, const std::string& file, const fs::path& asset_root, Diagnostics& out) {
  for (const auto& component : object.Components()) {
    const TypeInfo& type = component->Type();
    CheckFields(type, type.self(component.get()), type.name, asset_root,
                [&](const std::string& field_path, const std::string& message) {
                  out.Add(file, object.Path(), field_path, message);
                });
  }
  for (const GameObject* child : object.Children()) CheckObject(*child, file, asset_root, out);
}

// A world of its own per file, never taken out of its build batch, so no callback runs.
void CheckFile(const fs::path& file, const fs::path& asset_root, Diagnostics& out) {
  const std::optional<SceneAsset> asset = ReadSceneAsset(file, asset_root, out);
  if (!asset) return;
  World trial;
  trial.BeginBatch();
  const std::size_t before = out.Count();
  const std::vector<GameObject*> roots = BuildSceneAsset(*asset, trial, out);
  if (out.Count() != before) return;
  for (const GameObject* root : roots) CheckObject(*root, asset->file, asset_root, out);
}

}  // namespace

bool ValidateAssets(const fs::path& asset_root, Diagnostics& out) {
  const std::size_t before = out.Count();
  ReadPhysicsSettings(asset_root, out);
  {
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    scenes.SetAssetRoot(asset_root);
    if (scenes.LoadBuildList(out)) {
      std::map<std::string, int> seen;
      for (const BuildEntry& entry : scenes.BuildList()) {
        const std::string where = "scenes." + std::to_string(entry.index);
        if (const auto [it, fresh] = seen.emplace(entry.name, entry.index); !fresh) {
          out.Add("build.json", "", where, "\"" + entry.name + "\" is also scene " + std::to_string(it->second));
        }
        CheckFile(asset_root / entry.file, asset_root, out);
      }
    }
  }
  std::vector<fs::path> prefabs;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(asset_root / "prefabs", error)) {
    // Anything named as a prefab is read, for what is not a file to be reported too.
    if (item.path().extension() == ".json") prefabs.push_back(item.path());
  }
  std::sort(prefabs.begin(), prefabs.end());
  for (const fs::path& prefab : prefabs) CheckFile(prefab, asset_root, out);
  CheckDrawnFiles(asset_root, out);
  return out.Count() == before;
}

}  // namespace engine
