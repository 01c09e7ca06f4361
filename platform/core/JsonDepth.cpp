/*
 * Scans the raw text once, counting open brackets outside strings, and stops at the first one past
 * the limit.
 */
#include "platform/core/JsonDepth.h"

#include <cstddef>

namespace engine {

std::string JsonDepthProblem(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = i + 1;
    }
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) {
        return "nests lists and objects more than " + std::to_string(max_depth) + " levels deep at line " +
               std::to_string(line) + ", column " + std::to_string(i - line_start + 1);
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Closers at depth 0 are ignored; otherwise a leading "]]" would let two extra levels
      // through.
      --depth;
    }
  }
  return {};
}

}  // namespace engine
