/*
 * Turns script text into runnable steps. ParseScenario cuts the text into lines, the tokenizer
 * splits each line into words, and the registry entry named by the first word supplies the parser
 * that builds the step's action. A line that fails at any stage adds an error and parsing goes on,
 * so one pass reports the bad lines together. No action runs here.
 */
#include "platform/script/ScenarioScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Arguments(std::size_t count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); }

// With a minimum of 2 and a maximum of 3 this reads "2 or 3 arguments"; with 2 and 13, "2 to 13
// arguments".
std::string CountMessage(std::string_view name, const ActionDefinition& definition, std::size_t found) {
  std::string expected;
  if (definition.min_args == definition.max_args) {
    expected = Arguments(definition.min_args);
  } else {
    const char* between = definition.max_args == definition.min_args + 1 ? " or " : " to ";
    expected = std::to_string(definition.min_args) + between + Arguments(definition.max_args);
  }
  return "\"" + std::string(name) + "\" takes " + expected + ", found " + std::to_string(found) + " (" +
         definition.usage + ")";
}

template <class T>
std::optional<T> ReadWhole(const ScriptWord& word) {
  // Quotes mark text, so "5" in quotes is not a number.
  if (word.quoted) return std::nullopt;
  T value{};
  const char* end = word.text.data() + word.text.size();
  const auto [stop, ec] = std::from_chars(word.text.data(), end, value);
  // from_chars stops at the first character it can't use, so the end check is what rejects "1.5"
  // as an int. A value too large for T comes back as an error code.
  if (ec != std::errc() || stop != end || word.text.empty()) return std::nullopt;
  return value;
}

}  // namespace

TokenizedLine TokenizeScriptLine(std::string_view line) {
  TokenizedLine result;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // A '#' is tested only where a word would start, so a#b stays one word.
    if (i == line.size() || line[i] == '#') return result;
    ScriptWord word;
    const std::size_t start = i;
    // Only a word that opens with a bracket is a JSON list or object; names may hold brackets.
    const bool grouped = line[i] == '[' || line[i] == '{';
    int depth = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == '"') {
        word.quoted = true;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
          if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            word.text += line[++i];
          } else if (line[i] == '"') {
            closed = true;
            ++i;
            break;
          } else {
            word.text += line[i];
          }
        }
        if (!closed) {
          result.error = "a quote is not closed";
          return result;
        }
        // The word goes on after a closing quote: name:"Next Level" becomes the single text
        // name:Next Level.
        continue;
      }
      // Spaces end a word only outside brackets. Brackets inside quotes were consumed above and
      // don't change the depth.
      if (depth <= 0 && IsSpace(c)) break;
      if (grouped && (c == '[' || c == '{')) ++depth;
      if (grouped && (c == ']' || c == '}')) --depth;
      word.text += c;
      ++i;
    }
    if (depth > 0) {
      result.error = "a bracket is not closed";
      return result;
    }
    word.raw = std::string(line.substr(start, i - start));
    result.words.push_back(std::move(word));
  }
}

std::optional<double> ReadNumber(const ScriptWord& word) {
  const std::optional<double> value = ReadWhole<double>(word);
  // from_chars accepts "inf" and "nan", so they have to be refused here.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int> ReadInt(const ScriptWord& word) { return ReadWhole<int>(word); }

void ActionRegistry::Add(std::string name, ActionDefinition definition) {
  actions_.insert_or_assign(std::move(name), std::move(definition));
}

const ActionDefinition* ActionRegistry::Find(std::string_view name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : &it->second;
}

ScenarioScript ParseScenario(std::string_view text, std::string_view file, const ActionRegistry& actions) {
  ScenarioScript script;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // Without a final newline, end is the text size and start passes it, which ends the loop.
    start = end + 1;
    // Counted before blank and comment lines are skipped, so errors and steps carry the line's
    // place in the file.
    ++number;
    auto fail = [&](const std::string& message) {
      script.errors.push_back(std::string(file) + ":" + std::to_string(number) + ": " + message);
    };
    TokenizedLine words = TokenizeScriptLine(line);
    if (!words.error.empty()) {
      fail(words.error);
      continue;
    }
    if (words.words.empty()) continue;
    const std::string& name = words.words.front().text;
    const ActionDefinition* definition = actions.Find(name);
    if (definition == nullptr) {
      fail("unknown action \"" + name + "\"");
      continue;
    }
    const std::vector<ScriptWord> args(words.words.begin() + 1, words.words.end());
    if (args.size() < definition->min_args || args.size() > definition->max_args) {
      fail(CountMessage(name, *definition, args.size()));
      continue;
    }
    std::string error;
    ScenarioAction action = definition->parse(args, error);
    // The error text decides, not the returned action: a parser that fails must fill it.
    if (!error.empty()) {
      fail(error);
      continue;
    }
    script.steps.push_back({number, std::move(action)});
  }
  return script;
}

}  // namespace engine
