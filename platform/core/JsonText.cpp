#include "platform/core/JsonText.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <vector>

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

// nlohmann keeps the last of two equal keys without a word; a designer who wrote a key twice
// meant one of them, so the parse watches every object's keys and names the first repeat
// with the path to its object.
class RepeatedKeyWatch {
 public:
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        CountElement();
        frames_.push_back({event == Event::object_start, {}, {}, 0});
        break;
      case Event::object_end:
      case Event::array_end: frames_.pop_back(); break;
      case Event::key: {
        Frame& object = frames_.back();
        object.key = parsed.get<std::string>();
        if (!object.keys.insert(object.key).second && problem_.empty()) {
          std::string path;
          for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            path += (path.empty() ? "" : ".") +
                    (frames_[i].object ? frames_[i].key : std::to_string(frames_[i].elements - 1));
          }
          problem_ = "has the key \"" + object.key + "\" twice in " + (path.empty() ? "its top object" : path) +
                     "; keep one";
        }
        break;
      }
      case Event::value: CountElement(); break;
    }
    return true;
  }

  const std::string& Problem() const { return problem_; }

 private:
  struct Frame {
    bool object;
    std::set<std::string, std::less<>> keys;
    std::string key;
    std::size_t elements;
  };

  void CountElement() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().elements;
  }

  std::vector<Frame> frames_;
  std::string problem_;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& problem) {
  problem = JsonDepthProblem(text);
  if (!problem.empty()) return std::nullopt;
  try {
    RepeatedKeyWatch watch;
    nlohmann::json json = nlohmann::json::parse(text, std::ref(watch));
    if (watch.Problem().empty()) return json;
    problem = watch.Problem();
    return std::nullopt;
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
