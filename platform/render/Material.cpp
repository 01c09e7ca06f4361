/*
 * Turns a material's JSON text into a shared, read-only Material, or into messages saying why it
 * can't. ReadAsset reads the file, passing kMaxFileBytes as the limit, and hands its text to
 * FromJson, which overwrites the defaults of a fresh Material key by key. A bad field doesn't end
 * the walk, so one call can report several, but any problem makes the result null.
 */
#include "platform/render/Material.h"


#include <nlohmann/json.hpp>

#include "platform/core/AssetFile.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/TypeOf.h"
#include "platform/core/Values.h"

namespace engine {

std::shared_ptr<const Material> Material::FromJson(std::string_view text, const std::string& shown,
                                                   std::vector<std::string>& problems) {
  // The caller's list may already hold problems, so failure is judged by growth: 3 on entry and 4
  // at the end gives null, 3 and 3 gives the material.
  const std::size_t before = problems.size();
  std::string problem;
  const std::optional<Json> parsed = ParseJsonText(text, problem);
  if (!parsed) {
    problems.push_back(shown + ": " + problem);
    return nullptr;
  }
  const Json& json = *parsed;
  if (!json.is_object()) {
    problems.push_back(shown + ": must be an object with \"color\" and, optionally, \"texture\", \"tile\", \"waves\" and \"castsShadow\"");
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  const ReadContext context{[](std::string_view) { return nullptr; },
                            [&](const std::string& field, const std::string& message) {
                              // With `shown` "M.json", a bad tile reads "M.json: tile: expected
                              // the metres...".
                              problems.push_back(shown + ": " + field + ": " + message);
                            }};
  for (const auto& [key, value] : json.items()) {
    if (key == "color") {
      ValueFromJson(*TypeOf<Color>(), &material->color, value, context, key);
    } else if (key == "texture") {
      // Null leaves the name empty, the same as omitting the key.
      if (value.is_null()) continue;
      // The type test must come first: get<std::string>() throws on a value that isn't a string.
      if (!value.is_string() || !assets::IsValidName(value.get<std::string>())) {
        context.error(key, "expected the name of an image in textures/ (a file name without its extension), or null");
        continue;
      }
      material->texture = value.get<std::string>();
    } else if (key == "waves") {
      if (!value.is_boolean()) {
        context.error(key, "expected true or false");
        continue;
      }
      material->waves = value.get<bool>();
    } else if (key == "tile") {
      // 0 is refused although it is the field's default; leaving the key out is how a file asks
      // for the stretched picture.
      if (!value.is_number() || !(value.get<double>() > 0)) {
        context.error(key, "expected the metres one repeat of the texture covers, more than 0");
        continue;
      }
      material->tile = value.get<float>();
    } else if (key == "castsShadow") {
      if (!value.is_boolean()) {
        context.error(key, "expected true or false");
        continue;
      }
      material->castsShadow = value.get<bool>();
    } else {
      // Unknown keys are errors, so a misspelt "colour" is reported instead of quietly leaving the
      // surface white.
      context.error(key,
                    "a material has no \"" + key + "\"; it has \"color\", \"texture\", \"tile\", \"waves\" and \"castsShadow\"");
    }
  }
  if (problems.size() != before) return nullptr;
  return material;
}

std::shared_ptr<const Material> Material::ReadAsset(const std::filesystem::path& file, const std::string& shown,
                                                    std::vector<std::string>& problems) {
  std::string problem;
  const std::optional<std::string> text = ReadAssetFile(file, kMaxFileBytes, problem);
  if (!text) {
    problems.push_back(shown + ": " + problem);
    return nullptr;
  }
  return FromJson(*text, shown, problems);
}

}  // namespace engine
