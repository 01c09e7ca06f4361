#include "platform/core/JsonText.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/AssetFile.h"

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

// Builds the value as nlohmann's own parse does, watching every object's keys on the way:
// nlohmann keeps the last of two equal keys without a word, and a designer who wrote a key
// twice meant one of them, so the first repeat is named with the path to its object.
// (nlohmann's parse with a callback would do the watching too, but it searches the whole
// enclosing list at the end of every object, which makes a long list quadratic.)
class RepeatedKeyWatch {
 public:
  using json = nlohmann::json;
  explicit RepeatedKeyWatch(json& result) : builder_(result) {}

  bool null() { return Element() && builder_.null(); }
  bool boolean(bool value) { return Element() && builder_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return Element() && builder_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Element() && builder_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return Element() && builder_.number_float(value, text);
  }
  bool string(json::string_t& value) { return Element() && builder_.string(value); }
  bool binary(json::binary_t& value) { return Element() && builder_.binary(value); }
  bool start_object(std::size_t size) {
    Element();
    frames_.push_back({true, {}, {}, 0});
    return builder_.start_object(size);
  }
  bool key(json::string_t& key) {
    Frame& object = frames_.back();
    object.key = key;
    if (!object.keys.insert(object.key).second && problem_.empty()) {
      std::string path;
      for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
        path += (path.empty() ? "" : ".") + (frames_[i].object ? frames_[i].key : std::to_string(frames_[i].elements - 1));
      }
      problem_ = "has the key \"" + object.key + "\" twice in " + (path.empty() ? "its top object" : path) + "; keep one";
    }
    return builder_.key(key);
  }
  bool end_object() {
    frames_.pop_back();
    return builder_.end_object();
  }
  bool start_array(std::size_t size) {
    Element();
    frames_.push_back({false, {}, {}, 0});
    return builder_.start_array(size);
  }
  bool end_array() {
    frames_.pop_back();
    return builder_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& last_token, const Exception& error) {
    return builder_.parse_error(position, last_token, error);
  }

  const std::string& Problem() const { return problem_; }

 private:
  struct Frame {
    bool object;
    std::set<std::string, std::less<>> keys;
    std::string key;
    std::size_t elements;
  };

  // Counts a value or a list or object begun as the next element of the list it is in.
  bool Element() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().elements;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> builder_;
  std::vector<Frame> frames_;
  std::string problem_;
};

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& problem) {
  problem = JsonDepthProblem(text);
  if (!problem.empty()) return std::nullopt;
  try {
    nlohmann::json json;
    RepeatedKeyWatch watch(json);
    nlohmann::json::sax_parse(text, &watch);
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

std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file, std::string& problem) {
  const std::optional<std::string> text = ReadAssetFile(file, AssetFileLimit::kJson, problem);
  if (!text) return std::nullopt;
  return ParseJsonText(*text, problem);
}

}  // namespace engine
