/*
 * Reads layer names and ignored layer pairs from the project's JSON file and switches those pairs
 * off in Physics. SettingsReader carries on after most problems, so that one run reports as many
 * as it can, and failed_ makes it discard the result at the end. LoadPhysicsSettings applies only
 * after a read without problems, so a broken file changes no pair. A missing file counts as empty
 * settings, not as a failure.
 */
#include "platform/physics/PhysicsSettings.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/AssetFile.h"
#include "platform/core/JsonText.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kLayers = "layers";
constexpr const char* kIgnoreCollisions = "ignoreCollisions";

// Takes a long long so that a large number from the file is judged before it is narrowed to int;
// 4294967296 could otherwise turn into layer 0.
bool ValidLayer(long long layer) { return layer >= 0 && layer < kLayerCount; }

// Serves a single read: failed_ is never reset.
class SettingsReader {
 public:
  explicit SettingsReader(Diagnostics& out) : out_(out) {}

  std::optional<PhysicsSettings> Read(const Json& json) {
    if (!json.is_object()) {
      Problem("", "must be an object with \"layers\" and \"ignoreCollisions\"");
      return std::nullopt;
    }
    PhysicsSettings settings;
    for (const auto& [key, value] : json.items()) {
      if (key == kLayers) {
        ReadNames(value, settings);
      } else if (key == kIgnoreCollisions) {
        ReadPairs(value, settings);
      } else {
        // An unknown key fails the read, so a misspelt setting does not pass unnoticed. Both known
        // keys may be left out.
        Problem(key, "is not a setting; the file holds \"layers\" and \"ignoreCollisions\"");
      }
    }
    if (failed_) return std::nullopt;
    return settings;
  }

 private:
  // Each refusal goes through here, because adding to the diagnostics alone would not fail the
  // read.
  void Problem(const std::string& field, const std::string& message) {
    out_.Add(kPhysicsSettingsFile, "", field, message);
    failed_ = true;
  }

  void ReadNames(const Json& layers, PhysicsSettings& settings) {
    if (!layers.is_object()) {
      Problem(kLayers, "must be an object from layer number to name, as {\"8\": \"Ragdoll\"}");
      return;
    }
    // Maps each accepted name back to its layer, to find a name used twice.
    std::map<std::string, int> named;
    for (const auto& [key, name] : layers.items()) {
      const std::string field = std::string(kLayers) + "." + key;
      int layer = -1;
      const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), layer);
      // The whole key must be a number: "8x" parses as 8 but stops early, and a number too big for
      // int sets the error. "-1" parses and is left to the range check below.
      if (key.empty() || error != std::errc() || end != key.data() + key.size()) {
        Problem(field, "is not a layer number");
        continue;
      }
      if (!ValidLayer(layer)) {
        Problem(field, "is not a layer: layers are 0 to 31");
        continue;
      }
      if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
        Problem(field, "must be a name (text, not empty)");
        continue;
      }
      const std::string& text = name.get_ref<const std::string&>();
      // emplace keeps the existing entry, so the message can name the layer that took the name
      // first: "A" on 8 and then on 9 is reported at layers.9 as the name of layer 8.
      if (const auto [it, fresh] = named.emplace(text, layer); !fresh) {
        Problem(field, "\"" + text + "\" is also the name of layer " + std::to_string(it->second));
        continue;
      }
      settings.layerNames[static_cast<std::size_t>(layer)] = text;
    }
  }

  void ReadPairs(const Json& pairs, PhysicsSettings& settings) {
    if (!pairs.is_array()) {
      Problem(kIgnoreCollisions, "must be a list of layer pairs, as [[8, 10]]");
      return;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string field = std::string(kIgnoreCollisions) + "." + std::to_string(i);
      const Json& pair = pairs[i];
      if (!pair.is_array() || pair.size() != 2) {
        Problem(field, "must be a pair of layers, as [8, 10]");
        continue;
      }
      int layers[2] = {};
      bool good = true;
      // A bad first side does not end the loop, so [40, "x"] reports both sides.
      for (std::size_t side = 0; side < 2; ++side) {
        const std::string side_field = field + "." + std::to_string(side);
        // A number written with a fraction, even 8.0, is not an integer to the JSON library and is
        // refused.
        if (!pair[side].is_number_integer()) {
          Problem(side_field, "must be a layer number, a whole number 0 to 31");
          good = false;
        } else if (const long long layer = pair[side].get<long long>(); !ValidLayer(layer)) {
          Problem(side_field, "is not a layer: layers are 0 to 31");
          good = false;
        } else {
          layers[side] = static_cast<int>(layer);
        }
      }
      if (good) settings.ignoreCollisions.emplace_back(layers[0], layers[1]);
    }
  }

  Diagnostics& out_;
  bool failed_ = false;
};

}  // namespace

std::optional<PhysicsSettings> ReadPhysicsSettings(const std::filesystem::path& asset_root, Diagnostics& out) {
  const std::filesystem::path file = asset_root / kPhysicsSettingsFile;
  // This is a filled optional holding defaults, which callers can tell from the nullopt of a
  // broken file.
  if (!AssetFileExists(file)) return PhysicsSettings{};
  std::string problem;
  const std::optional<Json> json = ReadJsonAsset(file, problem);
  if (!json) {
    // The field is left empty because the problem concerns the file as a whole.
    out.Add(kPhysicsSettingsFile, "", "", problem);
    return std::nullopt;
  }
  return SettingsReader(out).Read(*json);
}

void ApplyPhysicsSettings(const PhysicsSettings& settings) {
  // Only the pairs reach Physics; the layer names are of use only to callers of
  // ReadPhysicsSettings. Applying a second set adds its pairs to those already off.
  for (const auto& [a, b] : settings.ignoreCollisions) Physics::IgnoreLayerCollision(a, b);
}

bool LoadPhysicsSettings(const std::filesystem::path& asset_root, Diagnostics& out) {
  const std::optional<PhysicsSettings> settings = ReadPhysicsSettings(asset_root, out);
  if (!settings) return false;
  ApplyPhysicsSettings(*settings);
  return true;
}

}  // namespace engine
