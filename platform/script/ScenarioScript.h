#pragma once
// Scenario scripts: one action a line, run by the headless host at the start of frames
// (docs/scenarios.md). Actions come from a registry of name → argument parser, so that
// input and other services can add their own. A script is parsed whole before it runs:
// any bad line stops the run before anything has happened.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventStream.h"

namespace engine {

class World;

// One word of a line. Double quotes hold text with spaces, anywhere in a word
// ("left shift", name:"Next Level"; \" and \\ inside); brackets hold a JSON list or
// object with its spaces ([1, 2, 3]).
struct ScriptWord {
  std::string text;  // quotes taken away and escapes read
  std::string raw;   // as written, for values read as JSON
  bool quoted = false;
};

struct TokenizedLine {
  std::vector<ScriptWord> words;
  std::string error;  // an unclosed quote or bracket
};

// A '#' that starts a word starts a comment to the end of the line.
TokenizedLine TokenizeScriptLine(std::string_view line);

// Whole words only: "1.5" reads, "1.5s" and "nan" do not.
std::optional<double> ReadNumber(const ScriptWord& word);
std::optional<int> ReadInt(const ScriptWord& word);

// What an action sees of the host while it runs.
class ScenarioContext {
 public:
  virtual ~ScenarioContext() = default;
  virtual World& GetWorld() = 0;
  virtual std::int64_t FrameTicks() const = 0;
  // One of the host's own trace events, stamped with the current frame.
  virtual void Trace(std::string_view event, EventFields fields) = 0;
};

// Runs one line; returns how many frames to let run before the next line.
using ScenarioAction = std::function<int(ScenarioContext&)>;

struct ActionDefinition {
  std::string usage;  // "wait SECONDS", shown with a wrong argument count
  std::size_t min_args = 0;
  std::size_t max_args = 0;
  // Reads the arguments (their count already checked); a non-empty `error` rejects the line.
  std::function<ScenarioAction(const std::vector<ScriptWord>& args, std::string& error)> parse;
};

class ActionRegistry {
 public:
  // Replaces an action of the same name.
  void Add(std::string name, ActionDefinition definition);
  const ActionDefinition* Find(std::string_view name) const;

 private:
  std::map<std::string, ActionDefinition, std::less<>> actions_;
};

struct ScriptStep {
  int line = 0;
  ScenarioAction action;
};

struct ScenarioScript {
  std::vector<ScriptStep> steps;
  std::vector<std::string> errors;  // "file:line: message", in line order
};

ScenarioScript ParseScenario(std::string_view text, std::string_view file, const ActionRegistry& actions);

}  // namespace engine
