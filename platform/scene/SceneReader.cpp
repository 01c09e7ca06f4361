/*
 * Reads a scene or prefab file into a tree of nodes in which prefab instances are already
 * expanded. LoadPrefabs first finds and loads the prefabs the file reaches, then reads them
 * innermost first, so that an instance is a copy of a finished root. ReadFile handles one file at
 * a time through ReadNode, ReadInstance and ReadChildren, which call each other down the tree
 * while Grow bounds its depth and size. Problems go to whatever out_ points to: the caller's
 * diagnostics, or a prefab's own list while that prefab is being loaded or read.
 */
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/AssetFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonText.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Values.h"
#include "platform/scene/PrefabInstance.h"
#include "platform/scene/SceneFields.h"
#include "platform/scene/SceneLimits.h"

namespace engine {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// An empty side leaves no stray slash: a root's path is just its name, and an override on the
// instance's own root reports the instance's path.
std::string JoinPath(const std::string& parent, const std::string& name) {
  if (parent.empty()) return name;
  return name.empty() ? parent : parent + "/" + name;
}

std::string JoinField(const std::string& prefix, const std::string& part) {
  if (prefix.empty()) return part;
  return part.empty() ? prefix : prefix + "." + part;
}

bool IsName(const Json& json) {
  return json.is_string() && GameObject::IsValidName(json.get_ref<const std::string&>());
}

bool IsTriple(const Json& json) {
  return json.is_array() && json.size() == 3 &&
         std::all_of(json.begin(), json.end(), [](const Json& v) { return v.is_number(); });
}

// The path relative to the asset folder when the file lies inside it, so messages read
// the same on every machine.
std::string ShownName(const fs::path& file, const fs::path& root) {
  std::error_code error;
  const fs::path absolute_file = fs::absolute(file, error).lexically_normal();
  const fs::path absolute_root = fs::absolute(root, error).lexically_normal();
  // The result starts with ".." for a file outside the folder and is empty when the two share no
  // root, as on different drives. In both cases the path is shown as given.
  const fs::path relative = absolute_file.lexically_relative(absolute_root);
  if (!error && !relative.empty() && *relative.begin() != "..") return relative.generic_string();
  return file.generic_string();
}

// The depth of the object at `path`: 1 for a root.
std::size_t PathDepth(const std::string& path) {
  return 1 + static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
}

std::string JoinChain(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " -> ") + name;
  return text;
}

// The prefabs a scene or prefab file instances, in the order reading meets them.
std::vector<std::string> PrefabsNamed(const Json& file) {
  std::vector<std::string> named;
  std::unordered_set<std::string> seen;
  if (!file.is_object()) return named;
  // An explicit stack takes the place of recursion because this runs before Grow has checked the
  // file's depth. Nodes of the wrong shape are passed over here; ReadFile reports them. The
  // pointers lead into the file's JSON, which must not change meanwhile.
  std::vector<const Json*> nodes;
  const auto push_children = [&nodes](const Json& list) {
    if (!list.is_array()) return;
    // Pushed in reverse, so that the first child is popped first and the order matches the file's.
    for (auto it = list.rbegin(); it != list.rend(); ++it) nodes.push_back(&*it);
  };
  if (file.contains("root")) {
    nodes.push_back(&file["root"]);
  } else if (file.contains("objects")) {
    push_children(file["objects"]);
  }
  while (!nodes.empty()) {
    const Json& node = *nodes.back();
    nodes.pop_back();
    if (!node.is_object()) continue;
    if (node.contains("prefab") && IsName(node["prefab"])) {
      // A file may instance one prefab many times; reading it once is enough.
      std::string name = node["prefab"].get<std::string>();
      if (seen.insert(name).second) named.push_back(std::move(name));
    }
    if (node.contains("children")) push_children(node["children"]);
  }
  return named;
}

}  // namespace

SceneReader::SceneReader(fs::path asset_root, Diagnostics& diagnostics)
    : asset_root_(std::move(asset_root)), diagnostics_(diagnostics) {
  // Types register on first use; a file may name the transform before any object exists.
  TypeOf<Transform>();
}

// The prefabs must be loaded before ReadFile runs, because ReadInstance looks them up and does not
// open files itself. Either kind of file is accepted here. "prefabs/Door.json" begins with "Door"
// already open, while a scene begins with an empty name.
std::optional<SceneAsset> SceneReader::Read(const fs::path& file) {
  const std::string shown = ShownName(file, asset_root_);
  std::optional<Json> json = Load(file, shown);
  if (!json) return std::nullopt;
  // A prefab read on its own that instances itself, directly or not, is a cycle too.
  FileUses uses;
  LoadPrefabs(*json, shown, shown.starts_with("prefabs/") ? file.stem().string() : "", uses);
  return ReadFile(*json, shown, false, uses);
}

// Walks the prefab files depth first with a stack of its own, loading each file once however many
// others name it. A name that cannot be followed is noted in the refused list of the file that
// uses it, not as a problem yet; Prefab reports it when an instance asks for it, where the
// object's path is known.
void SceneReader::LoadPrefabs(const Json& json, const std::string& shown, const std::string& open, FileUses& uses) {
  struct Visit {
    std::string name;  // empty for the file the read began with, when it is a scene
    FileUses* uses;
    std::vector<std::string> named;
    std::size_t next = 0;
  };
  // Chains start with the scene's file, or the prefab's name when one is read on its own.
  uses.chain = {open.empty() ? shown : open};
  std::vector<Visit> stack;
  stack.push_back({open, &uses, PrefabsNamed(json), 0});
  std::vector<std::string> innermost_first;
  while (!stack.empty()) {
    // This reference leads into the stack, so it must not be used after the push that ends the
    // loop body.
    Visit& visit = stack.back();
    if (visit.next == visit.named.size()) {
      // A file is finished after the prefabs it names, which gives the innermost-first order. The
      // bottom entry is left out because it is the file Read began with, and Read passes that to
      // ReadFile itself.
      if (stack.size() > 1) innermost_first.push_back(visit.name);
      stack.pop_back();
      continue;
    }
    const std::string name = visit.named[visit.next++];
    std::vector<std::string> chain = visit.uses->chain;
    chain.push_back(name);
    // A scene at the head of the chain is not a level, but a prefab read on its own is.
    // "scenes/a.json -> Door -> Lock" has three names and nesting 2; "Door -> Lock" has two names
    // and also nesting 2.
    const std::size_t nesting = chain.size() - (open.empty() ? 1 : 0);
    const auto open_at = std::find_if(stack.begin(), stack.end(), [&](const Visit& v) { return v.name == name; });
    // This comes before the lookup in prefabs_, since a prefab still open is already in there and
    // a cycle would pass as known. With Door and Lock open, Lock naming Door gives "Door -> Lock
    // -> Door". A scene's empty name matches none.
    if (open_at != stack.end()) {
      std::string cycle;
      for (auto it = open_at; it != stack.end(); ++it) cycle += it->name + " -> ";
      visit.uses->refused[name] = "prefab cycle: " + cycle + name;
      continue;
    }
    if (prefabs_.contains(name)) continue;
    if (nesting > scene_limits::kPrefabNesting) {
      visit.uses->refused[name] = "prefabs nest more than " + std::to_string(scene_limits::kPrefabNesting) +
                                  " deep: " + JoinChain(chain);
      continue;
    }
    // The entry is made before the file is opened, so a missing or broken prefab is not tried
    // again. The stack keeps a pointer to its uses, so the container must not move its elements as
    // it grows.
    PrefabFile& prefab = prefabs_[name];
    prefab.uses.chain = chain;
    const fs::path file = asset_root_ / "prefabs" / (name + ".json");
    if (!AssetFileExists(file)) {
      prefab.missing = true;
      continue;
    }
    // Problems are kept with the prefab until an instance asks for it. out_ must be set back right
    // after, or problems of other files would land here.
    out_ = &prefab.problems;
    prefab.json = Load(file, "prefabs/" + name + ".json");
    out_ = &diagnostics_;
    if (prefab.json) stack.push_back({name, &prefab.uses, PrefabsNamed(*prefab.json), 0});
  }
  // Each prefab read here finds the ones inside it already expanded, with their object counts and
  // heights known, so no read has to start another.
  for (const std::string& name : innermost_first) {
    PrefabFile& prefab = prefabs_[name];
    out_ = &prefab.problems;
    const std::size_t objects_before = objects_;
    std::optional<SceneAsset> asset = ReadFile(*prefab.json, "prefabs/" + name + ".json", true, prefab.uses);
    out_ = &diagnostics_;
    // The expanded root is what instances copy, so the parsed text can be freed now.
    prefab.json.reset();
    prefab.objects = objects_ - objects_before;
    prefab.height = height_;
    if (asset) prefab.root = std::move(asset->roots.front());
  }
}

// Reads one file that is already parsed. It sets reading_ and height_ for the whole reader, so
// calls must not overlap; they do not, because prefabs are read one after another before the file
// that uses them.
std::optional<SceneAsset> SceneReader::ReadFile(const Json& json_value, const std::string& shown, bool want_prefab,
                                                const FileUses& uses) {
  reading_ = &uses;
  height_ = 0;
  const Json* json = &json_value;
  Source source{shown, false};
  // The two sides are equal when the file has both keys or neither, and each is an error: one key
  // alone decides the kind.
  if (!json->is_object() || json->contains("objects") == json->contains("root")) {
    Report(source, "", "", "must be an object with \"objects\" (a scene) or \"root\" (a prefab)");
    return std::nullopt;
  }
  source.prefab = json->contains("root");
  if (want_prefab && !source.prefab) {
    Report(source, "", "", "is a scene, not a prefab");
    return std::nullopt;
  }
  const std::size_t before = out_->Count();
  if (source.prefab) {
    CheckKeys(*json, {"name", "root"}, "", "", source);
  } else {
    CheckKeys(*json, {"name", "objects"}, "", "", source);
  }
  SceneAsset asset;
  asset.file = shown;
  if (json->contains("name") && (*json)["name"].is_string()) {
    asset.name = (*json)["name"].get<std::string>();
  } else {
    Report(source, "", "name", "needs a text name");
  }
  if (source.prefab) {
    if (std::optional<SceneNode> root = ReadNode((*json)["root"], "", "root", source)) {
      asset.roots.push_back(std::move(*root));
    }
  } else {
    ReadChildren((*json)["objects"], "", source, asset.roots);
  }
  // Reading goes on past a problem to collect more of them, and the asset is given up here.
  // Comparing counts leaves out problems that were in the list before.
  if (out_->Count() != before) return std::nullopt;
  return asset;
}

std::optional<Json> SceneReader::Load(const fs::path& file, const std::string& shown) {
  std::string problem;
  const std::optional<Json> json = ReadJsonAsset(file, problem);
  if (!json) Report({shown, false}, "", "", problem);
  return json;
}

// Adds to siblings, which need not be empty: for an instance it already holds the prefab's own
// children, and a new child may not repeat their names either. Of two nodes with one name the
// first is kept.
void SceneReader::ReadChildren(const Json& list, const std::string& parent_path, const Source& source,
                               std::vector<SceneNode>& siblings) {
  if (!list.is_array()) {
    Report(source, parent_path, parent_path.empty() ? "objects" : "children", "must be a list of objects");
    return;
  }
  // A set, not a scan of the siblings: a list of many thousand objects loads in linear time.
  std::unordered_set<std::string> names;
  names.reserve(siblings.size() + list.size());
  for (const SceneNode& sibling : siblings) names.insert(sibling.name);
  siblings.reserve(siblings.size() + list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A node without a usable name is reported by its position, counted from 0: the third child of
    // Hall is "Hall/#2".
    const std::string unnamed = JoinPath(parent_path, "#" + std::to_string(i));
    std::optional<SceneNode> node = ReadNode(list[i], parent_path, unnamed, source);
    if (!node) continue;
    if (!names.insert(node->name).second) {
      Report(source, JoinPath(parent_path, node->name), "",
             "has the same name as an earlier sibling; paths to either would be ambiguous");
      continue;
    }
    siblings.push_back(std::move(*node));
  }
}

std::optional<SceneNode> SceneReader::ReadNode(const Json& json, const std::string& parent_path,
                                               const std::string& unnamed_path, const Source& source) {
  if (!json.is_object()) {
    Report(source, unnamed_path, "", std::string("is ") + JsonTypeName(json) + ", not an object");
    return std::nullopt;
  }
  if (json.contains("prefab")) return ReadInstance(json, parent_path, unnamed_path, source);
  // Checked before the children are read, which bounds the recursion too. The numbered path has
  // the same depth as the named one will have.
  if (!Grow(1, PathDepth(unnamed_path), unnamed_path, "", source)) return std::nullopt;
  SceneNode node;
  node.origin = source.shown;
  std::string path = unnamed_path;
  const bool named = json.contains("name") && IsName(json["name"]);
  if (named) {
    node.name = json["name"].get<std::string>();
    path = JoinPath(parent_path, node.name);
  } else {
    Report(source, unnamed_path, "name", "needs a name: text, not empty, without \"/\"");
  }
  CheckKeys(json, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}, path,
            "", source);
  ReadProperties(json, node, path, source);
  if (json.contains("components")) {
    const Json& components = json["components"];
    if (!components.is_array()) {
      Report(source, path, "components", "must be a list");
    } else {
      for (std::size_t i = 0; i < components.size(); ++i) {
        if (std::optional<SceneComponent> component = ReadComponent(components[i], path, i, source)) {
          node.components.push_back(std::move(*component));
        }
      }
    }
  }
  if (json.contains("children")) ReadChildren(json["children"], path, source, node.children);
  // A node without a name is dropped this late so that problems in its components and children are
  // still reported in the same run.
  if (!named) return std::nullopt;
  return node;
}

// Expands an instance by copying the finished prefab and laying this file's changes over it: name,
// properties, overrides, then extra children. Keys the instance leaves out keep the prefab's
// values.
std::optional<SceneNode> SceneReader::ReadInstance(const Json& json, const std::string& parent_path,
                                                   const std::string& unnamed_path, const Source& source) {
  const bool named = !json.contains("name") || IsName(json["name"]);
  if (!named) Report(source, unnamed_path, "name", "must be text, not empty, without \"/\"");
  if (!IsName(json["prefab"])) {
    Report(source, unnamed_path, "prefab", "must name a prefab of prefabs/");
    return std::nullopt;
  }
  const std::string prefab_name = json["prefab"].get<std::string>();
  const std::string name = named && json.contains("name") ? json["name"].get<std::string>() : "";
  // Until the prefab is read its root's name is unknown; the prefab's own name stands in.
  const std::string early_path = JoinPath(parent_path, name.empty() ? prefab_name : name);
  CheckKeys(json,
            {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides", "children"},
            early_path, "", source);
  const SceneNode* prefab = Prefab(prefab_name, early_path, source);
  if (prefab == nullptr) return std::nullopt;
  const PrefabFile& file = prefabs_.at(prefab_name);
  // The copy's deepest object lies at the instance's depth plus the prefab's height, less one for
  // the root they share. A prefab of height 3 placed at "Hall/Door", depth 2, reaches depth 4.
  if (!Grow(file.objects, PathDepth(early_path) + file.height - 1, early_path, prefab_name, source)) {
    return std::nullopt;
  }
  SceneNode node = *prefab;
  if (!name.empty()) node.name = name;
  const std::string path = JoinPath(parent_path, node.name);
  // A reference "Door/Hinge" in prefab Door becomes "Hall/FrontDoor/Hinge" for an instance
  // FrontDoor under Hall. The old name has to come from the prefab, since the copy may be renamed
  // by now. It must also happen before the overrides are read, because their references are
  // already written in this file's terms.
  RebaseReferences(node, prefab->name, path);
  ReadProperties(json, node, path, source);
  if (json.contains("overrides")) {
    const Json& overrides = json["overrides"];
    if (!overrides.is_object()) {
      Report(source, path, "overrides", "must be an object of \"[Path/]Component.field\": value");
    } else {
      // Overrides come before the added children, so they can name the prefab's objects but not
      // those this file adds.
      for (const auto& [key, value] : overrides.items()) ReadOverride(node, key, value, path, source);
    }
  }
  if (json.contains("children")) ReadChildren(json["children"], path, source, node.children);
  return node;
}

void SceneReader::ReadProperties(const Json& json, SceneNode& node, const std::string& path, const Source& source) {
  if (json.contains("tag")) {
    if (json["tag"].is_string() && !json["tag"].get_ref<const std::string&>().empty()) {
      node.tag = json["tag"].get<std::string>();
    } else {
      Report(source, path, "tag", "must be text, not empty");
    }
  }
  if (json.contains("layer")) {
    const Json& layer = json["layer"];
    // The range is checked on the wide type before narrowing: 4294967296 read as an int could turn
    // into 0 and pass. A number written with a fraction, even 3.0, is not an integer here and is
    // refused.
    if (layer.is_number_integer() && layer.get<long long>() >= 0 && layer.get<long long>() <= 31) {
      node.layer = layer.get<int>();
    } else {
      Report(source, path, "layer", "must be a whole number from 0 to 31");
    }
  }
  if (json.contains("active")) {
    if (json["active"].is_boolean()) {
      node.active = json["active"].get<bool>();
    } else {
      Report(source, path, "active", "must be true or false");
    }
  }
  const std::pair<const char*, nlohmann::json SceneNode::*> placements[] = {
      {"position", &SceneNode::position}, {"rotation", &SceneNode::rotation}, {"scale", &SceneNode::scale}};
  for (const auto& [key, member] : placements) {
    if (!json.contains(key)) continue;
    if (IsTriple(json[key])) {
      // Kept as JSON; the numbers are turned into a vector or rotation when the scene is built.
      node.*member = json[key];
    } else {
      Report(source, path, key, std::string("must be [x, y, z]") + (member == &SceneNode::rotation ? ", Euler angles in degrees" : ""));
    }
  }
}

std::optional<SceneComponent> SceneReader::ReadComponent(const Json& json, const std::string& path, std::size_t index,
                                                         const Source& source) {
  const std::string entry = "components." + std::to_string(index);
  if (!json.is_object()) {
    Report(source, path, entry, std::string("is ") + JsonTypeName(json) + ", not an object");
    return std::nullopt;
  }
  CheckKeys(json, {"type", "enabled", "fields"}, path, entry, source);
  if (!json.contains("type") || !json["type"].is_string()) {
    Report(source, path, entry, "needs a text \"type\"");
    return std::nullopt;
  }
  SceneComponent component;
  component.type = json["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(component.type);
  if (type == nullptr) {
    Report(source, path, component.type, "unknown component type \"" + component.type + "\"");
    return std::nullopt;
  }
  if (type->kind != ValueKind::Component) {
    Report(source, path, component.type, "\"" + component.type + "\" is a record, not a component");
    return std::nullopt;
  }
  if (type->hidden) {
    Report(source, path, component.type, "is made by the engine and is not written in scene files");
    return std::nullopt;
  }
  if (json.contains("enabled")) {
    if (!json["enabled"].is_boolean()) {
      Report(source, path, component.type + ".enabled", "must be true or false");
    } else if (component.type == "Transform" && !json["enabled"].get<bool>()) {
      Report(source, path, component.type + ".enabled", "a transform cannot be disabled");
    } else {
      component.enabled = json["enabled"].get<bool>();
    }
  }
  if (json.contains("fields")) {
    if (!json["fields"].is_object()) {
      Report(source, path, component.type, "\"fields\" must be an object of field values");
    } else {
      component.fields = json["fields"];
      CheckFieldNames(*type, component.fields, "", [&](const std::string& field, const std::string& message) {
        Report(source, path, JoinField(component.type, field), message);
      });
      if (source.prefab) CheckReferencesInside(*type, component.fields, path, component.type, source);
    }
  }
  return component;
}

// Splits the key at its last slash, then at the first dot after it.
// "Frame/Hinge/Door.Levels.0.Objective" names the object "Frame/Hinge", the component Door and the
// field "Levels.0.Objective". Names and types are checked here; list indices have to wait for the
// build, when the list exists.
void SceneReader::ReadOverride(SceneNode& instance, const std::string& key, const Json& value, const std::string& path,
                               const Source& source) {
  const std::size_t slash = key.rfind('/');
  const std::string object = slash == std::string::npos ? "" : key.substr(0, slash);
  const std::string target = key.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t dot = target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
    Report(source, path, key, "an override is named \"[Path/]Component.field\"");
    return;
  }
  SceneNode* node = FindNode(instance, object);
  if (node == nullptr) {
    Report(source, path, key, "names \"" + object + "\", which is not an object of the prefab");
    return;
  }
  const std::string node_path = JoinPath(path, object);
  const std::string type_name = target.substr(0, dot);
  const std::string field = target.substr(dot + 1);
  const TypeInfo* type = TypeRegistry::Find(type_name);
  if (type == nullptr || type->kind != ValueKind::Component) {
    Report(source, node_path, target, "\"" + type_name + "\" is not a component type");
    return;
  }
  std::string error;
  const TypeInfo* leaf = FieldTypeAt(*type, field, error);
  if (leaf == nullptr) {
    Report(source, node_path, target, error);
    return;
  }
  // If an object has several components of one type, the override goes to the first.
  auto component = std::find_if(node->components.begin(), node->components.end(),
                                [&](const SceneComponent& c) { return c.type == type_name; });
  if (component == node->components.end()) {
    if (type_name != "Transform") {
      Report(source, node_path, target, "the object has no " + type_name);
      return;
    }
    // Each object has a transform even if its node lists none, so an override may name it. An
    // entry without fields is added to carry the override. insert returns a valid iterator to it,
    // which matters because the vector may have moved.
    SceneComponent transform;
    transform.type = "Transform";
    component = node->components.insert(node->components.begin(), std::move(transform));
  }
  CheckFieldNames(*leaf, value, target, [&](const std::string& nested, const std::string& message) {
    Report(source, node_path, nested, message);
  });
  if (source.prefab) CheckReferencesInside(*leaf, value, node_path, target, source);
  // Appended after the overrides that came with the prefab, so this file's value is applied later
  // and wins. The file's name goes along so that a bad value is blamed on it.
  component->overrides.push_back({field, value, source.shown});
}

// Paths in a prefab must start at its root, or RebaseReferences could not move them with an
// instance. In a prefab Door, "Door/Hinge" passes and "Hall/Lamp" is reported. The value is taken
// as a copy because ForEachReference wants JSON it may change.
void SceneReader::CheckReferencesInside(const TypeInfo& type, Json value, const std::string& path,
                                        const std::string& field_prefix, const Source& source) {
  const std::string root = path.substr(0, path.find('/'));
  ForEachReference(type, value, "", [&](Json& reference, const std::string& field) {
    const std::string target = reference.get<std::string>();
    if (target.substr(0, target.find('/')) == root) return;
    Report(source, path, JoinField(field_prefix, field),
           "refers to \"" + target + "\", outside the prefab; paths in a prefab start with its root \"" + root + "\"");
  });
}

// Returns the expanded root of a prefab, or null. The refusals of the file being read are checked
// first: in a cycle the prefab is known but not expanded yet, and the refusal holds the message
// that explains it.
const SceneNode* SceneReader::Prefab(const std::string& name, const std::string& path, const Source& source) {
  if (const auto refused = reading_->refused.find(name); refused != reading_->refused.end()) {
    Report(source, path, "prefab", refused->second);
    return nullptr;
  }
  const auto known = prefabs_.find(name);
  if (known == prefabs_.end() || known->second.missing) {
    Report(source, path, "prefab", "prefab \"" + name + "\" does not exist (no prefabs/" + name + ".json)");
    return nullptr;
  }
  PrefabFile& prefab = known->second;
  if (!prefab.told) {
    for (const Diagnostic& problem : prefab.problems.Items()) {
      out_->Add(problem.file, problem.object, problem.field, problem.message);
    }
    prefab.told = true;
  }
  return prefab.root ? &*prefab.root : nullptr;
}

// Counts objects against the limits before they are made. Reading a prefab counts its objects
// once, and each instance counts them again: ten objects instanced three times come to 10 + 30 =
// 40. A refusal shows the chain of files that led here.
bool SceneReader::Grow(std::size_t objects, std::size_t depth, const std::string& path, const std::string& prefab,
                       const Source& source) {
  const auto refuse = [&](const std::string& why) {
    std::vector<std::string> chain = reading_->chain;
    if (!prefab.empty()) chain.push_back(prefab);
    Report(source, path, prefab.empty() ? "" : "prefab", why + ": " + JoinChain(chain));
  };
  if (depth > scene_limits::kObjectDepth) {
    refuse("objects nest more than " + std::to_string(scene_limits::kObjectDepth) + " deep");
    return false;
  }
  // Objects are added to the count after this test alone, so objects_ stays within the limit and
  // the subtraction cannot wrap below zero.
  if (objects > scene_limits::kObjects - objects_) {
    // Once in each file: every object after the first too many is refused too.
    if (limit_told_in_ != out_) {
      refuse("expanding makes more than " + std::to_string(scene_limits::kObjects) + " objects");
    }
    limit_told_in_ = out_;
    return false;
  }
  objects_ += objects;
  // The deepest object so far in the current file; LoadPrefabs stores it as the prefab's height,
  // which ReadInstance adds to the depth of each instance.
  height_ = std::max(height_, depth);
  return true;
}

void SceneReader::CheckKeys(const Json& json, std::initializer_list<const char*> allowed, const std::string& path,
                            const std::string& field_prefix, const Source& source) {
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
      Report(source, path, JoinField(field_prefix, key), "unknown key \"" + key + "\"");
    }
  }
}

// The source says which file is named in the message, while out_ says which list receives it; for
// a prefab these are set separately, so both must be right.
void SceneReader::Report(const Source& source, const std::string& path, const std::string& field,
                         const std::string& message) {
  out_->Add(source.shown, path, field, message);
}

}  // namespace engine
