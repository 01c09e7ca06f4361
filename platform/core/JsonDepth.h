#pragma once
// Copying, comparing and printing a JSON value recurses once per level of nesting, so a
// text nested deeply enough would exhaust the stack long after it parsed. Loaders refuse
// such texts before parsing them.

#include <string>
#include <string_view>

namespace engine {

// Far beyond any file we write (scenes nest about 30 levels), far below the stack's limit.
inline constexpr int kMaxJsonDepth = 512;

// Empty when lists and objects nest at most `max_depth` levels; else what is wrong and
// where: "nests lists and objects more than 512 levels deep at line 3, column 7".
// Brackets inside strings do not count; the text need not be valid JSON.
std::string JsonDepthProblem(std::string_view text, int max_depth = kMaxJsonDepth);

}  // namespace engine
