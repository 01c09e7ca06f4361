#include "platform/core/JsonText.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

std::string JsonDepthProblem(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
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
        return "nests lists and objects more than " + std::to_string(max_depth) + " levels deep at " +
               LineAndColumn(text, i);
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

namespace {

// nlohmann counts the characters it read, the offending one last; whitespace read after it
// is stepped back over.
std::string JsonParseProblem(std::string_view text, const nlohmann::json::parse_error& problem) {
  std::size_t at = std::min<std::size_t>(problem.byte == 0 ? 0 : problem.byte - 1, text.empty() ? 0 : text.size() - 1);
  while (at > 0 && std::isspace(static_cast<unsigned char>(text[at]))) --at;
  // nlohmann's text starts with its own position: "[json.exception...] parse error at
  // line 1, column 5: syntax error ..."; keep what follows it.
  std::string detail = problem.what();
  if (const std::size_t column_word = detail.find("column"); column_word != std::string::npos) {
    if (const std::size_t colon = detail.find(": ", column_word); colon != std::string::npos) {
      detail = detail.substr(colon + 2);
    }
  }
  return "is not valid JSON at " + LineAndColumn(text, at) + ": " + detail;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& problem) {
  problem = JsonDepthProblem(text);
  if (!problem.empty()) return std::nullopt;
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    problem = JsonParseProblem(text, error);
  } catch (const nlohmann::json::out_of_range& error) {
    // A number beyond a double's range ("1e999") is refused with this error instead.
    const std::string detail = error.what();
    problem = "is not valid JSON: " + detail.substr(detail.find("] ") + 2);
  }
  return std::nullopt;
}

}  // namespace engine
