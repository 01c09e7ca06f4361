// Scene and prefab files: any file reads and builds into objects or into diagnostics,
// and a world that builds cleanly, written back as a scene file, loads again into the
// same objects with the same values. The input is read as a scene (or a prefab on its
// own) and, in a scene that places it twice, as a prefab that is instanced.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzFile.h"
#include "game/GameRegistry.h"
#include "platform/host/EngineTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Values.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneAsset.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The game's assets, seen through links, with the input as one more prefab.
const fs::path& AssetRoot() {
  static const fs::path root = [] {
    const fs::path game = MOMSDAY_ASSET_DIR;
    const fs::path made = fuzz::Folder() / "assets";
    fs::create_directories(made / "prefabs");
    fs::create_directories(made / "scenes");
    for (const auto& item : fs::directory_iterator(game)) {
      if (item.path().filename() == "prefabs" || item.path().filename() == "scenes") continue;
      fs::create_symlink(item.path(), made / item.path().filename());
    }
    for (const auto& item : fs::directory_iterator(game / "prefabs")) {
      fs::create_symlink(item.path(), made / "prefabs" / item.path().filename());
    }
    const std::string instances =
        R"({"name": "Instances", "objects": [{"prefab": "Fuzz"}, {"prefab": "Fuzz", "name": "Copy", "position": [1, 2, 3], "children": [{"name": "Added"}]}]})";
    fuzz::WriteInput("assets/scenes/Instances.json", reinterpret_cast<const std::uint8_t*>(instances.data()),
                     instances.size());
    return made;
  }();
  return root;
}

// A file may not set run-time fields, so the written-back scene leaves them out.
void DropRunTime(const TypeInfo& type, Json& json) {
  if (type.kind == ValueKind::List) {
    for (Json& element : json) DropRunTime(*type.element, element);
    return;
  }
  if (type.kind != ValueKind::Record && type.kind != ValueKind::Component) return;
  for (const FieldInfo& field : type.fields) {
    if (field.runTime) {
      json.erase(field.name);
    } else {
      DropRunTime(*field.type, json[field.name]);
    }
  }
}

Json WriteObject(const GameObject& object) {
  Json node = {{"name", object.Name()}, {"tag", object.Tag()}, {"layer", object.Layer()}, {"active", object.ActiveSelf()}};
  Json components = Json::array();
  for (const auto& component : object.Components()) {
    const TypeInfo& type = component->Type();
    if (type.hidden) continue;
    Json fields = ValueToJson(type, type.self(component.get()));
    DropRunTime(type, fields);
    Json entry = {{"type", type.name}, {"fields", std::move(fields)}};
    if (!component->Enabled()) entry["enabled"] = false;
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  Json children = Json::array();
  for (const GameObject* child : object.Children()) children.push_back(WriteObject(*child));
  node["children"] = std::move(children);
  return node;
}

std::string WriteScene(const std::string& name, const std::vector<GameObject*>& roots) {
  Json objects = Json::array();
  for (const GameObject* root : roots) objects.push_back(WriteObject(*root));
  return Json{{"name", name}, {"objects", std::move(objects)}}.dump();
}

// Quaternions travel as Euler angles, so they come back as the same rotation rather than
// the same four numbers; every other value comes back exactly.
bool SameValue(const TypeInfo& type, const void* a, const void* b) {
  switch (type.kind) {
    case ValueKind::Quaternion:
      return std::fabs(Quaternion::Dot(*static_cast<const Quaternion*>(a), *static_cast<const Quaternion*>(b))) >=
             1 - 1e-4f;
    case ValueKind::Record:
    case ValueKind::Component:
      for (const FieldInfo& field : type.fields) {
        if (!SameValue(*field.type, field.In(a), field.In(b))) return false;
      }
      return true;
    case ValueKind::List: {
      const std::size_t size = type.listSize(a);
      if (size != type.listSize(b)) return false;
      for (std::size_t i = 0; i < size; ++i) {
        if (!SameValue(*type.element, type.listAt(const_cast<void*>(a), i), type.listAt(const_cast<void*>(b), i))) {
          return false;
        }
      }
      return true;
    }
    default: return ValueToJson(type, a) == ValueToJson(type, b);
  }
}

void CheckSame(const GameObject& first, const GameObject& again) {
  const std::string path = first.Path();
  if (path != again.Path() || first.Tag() != again.Tag() || first.Layer() != again.Layer() ||
      first.ActiveSelf() != again.ActiveSelf()) {
    fuzz::Fail(path + ": the object loads back different");
  }
  if (first.Components().size() != again.Components().size()) fuzz::Fail(path + ": components load back different");
  for (std::size_t i = 0; i < first.Components().size(); ++i) {
    const Component& a = *first.Components()[i];
    const Component& b = *again.Components()[i];
    const TypeInfo& type = a.Type();
    if (&type != &b.Type() || a.Enabled() != b.Enabled()) fuzz::Fail(path + ": components load back different");
    if (!SameValue(type, type.self(const_cast<Component*>(&a)), type.self(const_cast<Component*>(&b)))) {
      fuzz::Fail(path + ": " + type.name + " loads back with other values");
    }
  }
  if (first.Children().size() != again.Children().size()) fuzz::Fail(path + ": children load back different");
  for (std::size_t i = 0; i < first.Children().size(); ++i) CheckSame(*first.Children()[i], *again.Children()[i]);
}

// Nothing when the file has problems, which must then be reported.
std::vector<GameObject*> Load(const fs::path& file, World& world, Diagnostics& diagnostics) {
  const std::optional<SceneAsset> asset = ReadSceneAsset(file, AssetRoot(), diagnostics);
  if (!asset) {
    if (diagnostics.Empty()) fuzz::Fail("a refused file gives no reason");
    return {};
  }
  if (!diagnostics.Empty()) fuzz::Fail("a file that reads with problems");
  world.BeginBatch();
  std::vector<GameObject*> roots = BuildSceneAsset(*asset, world, diagnostics);
  if (!diagnostics.Empty()) return {};
  return roots;
}

// Loads the file and, when it builds cleanly, loads what it builds once more as written back.
void CheckRoundTrip(const fs::path& file) {
  // Never taken out of their build batches, so no component callback runs.
  World world;
  Diagnostics diagnostics;
  const std::vector<GameObject*> roots = Load(file, world, diagnostics);
  if (roots.empty()) return;

  const std::string written = WriteScene("again", roots);
  World again;
  Diagnostics problems;
  const std::vector<GameObject*> loaded = Load(
      fuzz::WriteInput("assets/scenes/again.json", reinterpret_cast<const std::uint8_t*>(written.data()), written.size()),
      again, problems);
  if (loaded.size() != roots.size()) fuzz::Fail("the written-back scene does not load:\n" + problems.ToString());
  for (std::size_t i = 0; i < roots.size(); ++i) CheckSame(*roots[i], *loaded[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    Log::SetEcho(false);
    RegisterEngineTypes();
    game::RegisterGameTypes();
    return true;
  }();
  (void)registered;
  const fs::path& root = AssetRoot();
  // Both first, so that what one reads never depends on an earlier input.
  const fs::path scene = fuzz::WriteInput("assets/scenes/Fuzz.json", data, size);
  fuzz::WriteInput("assets/prefabs/Fuzz.json", data, size);
  CheckRoundTrip(scene);
  CheckRoundTrip(root / "scenes/Instances.json");
  return 0;
}
