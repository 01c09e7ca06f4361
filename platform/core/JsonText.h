#pragma once
// What the loaders of JSON asset files say about a text they refuse, as a designer reads
// it: the line and column of the trouble.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far beyond any file we write (scenes nest about 30 levels), far below the stack's limit.
inline constexpr int kMaxJsonDepth = 512;

// "line 3, column 7" of the character at `offset`.
std::string LineAndColumn(std::string_view text, std::size_t offset);

// Copying, comparing and printing a JSON value recurses once per level of nesting, so a
// text nested deeply enough would exhaust the stack long after it parsed; loaders refuse
// such texts before parsing them. Empty when lists and objects nest at most `max_depth`
// levels; else what is wrong and where: "nests lists and objects more than 512 levels
// deep at line 3, column 7". Brackets inside strings do not count; the text need not be
// valid JSON.
std::string JsonDepthProblem(std::string_view text, int max_depth = kMaxJsonDepth);

// The value of an asset file's text, or nothing with `problem` saying why, as the depth
// check above or as "is not valid JSON at line 2, column 5: syntax error ...". Every
// loader of JSON assets parses through here, so none of them throws on a hostile file.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& problem);

// The value of a JSON asset file, read as every asset file is (ReadAssetFile) and parsed
// as above, or nothing with `problem` saying why.
std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
